#pragma once
// The translation component's input dialog: a prompt, an edit and the buttons OK and Cancel captioned
// from DlgsCaptions, centred on the screen of the active window and shown through the dialog service.

#include <QChar>
#include <QString>

class TtrCustomLang;

// The edit holds at most this many characters, or as many as the value it starts with.
inline constexpr int InputQueryMaxLength = 255;

// OK: value becomes the edit's text and the result is true. Otherwise value stays and the result is
// false. A password character other than NUL hides what is typed.
bool InputQuery(const TtrCustomLang& lang, const QString& caption, const QString& prompt, QString& value,
                QChar passwordChar = QChar());
// The text after OK, else defaultValue.
QString InputBox(const TtrCustomLang& lang, const QString& caption, const QString& prompt, const QString& defaultValue,
                 QChar passwordChar = QChar());
