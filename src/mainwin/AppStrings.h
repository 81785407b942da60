#pragma once
// The message list: the numbered user messages of the interface language, held as the Lines of the
// main window's hidden component "AppStrings", whose texts come from the window's translation component.

#include "base/Strings.h"

#include <QObject>
#include <QStringList>

// The 52 messages in English, numbered from 0: the list's designed lines.
const QStringList& EnglishAppStrings();

class TtrCustomLang;

class TAppStrings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TAppStrings")
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)

public:
    // Filled with the English messages; the newest one made is the list AppString reads.
    explicit TAppStrings(QObject* parent = nullptr);
    ~TAppStrings() override;

    TStrings* Lines() const { return m_lines; }
    void SetLines(TStrings* lines);
    // The lines of the component's entry "AppStrings.Lines" in its active language (language 1 where
    // that is empty); the list stays as it is when the component has no such entry.
    void TakeLines(const TtrCustomLang& lang);

private:
    TStringList* m_lines;
};

// Line `index` of the message list; an index below 0 or not below the number of lines gives line 0.
// Empty when there is no list at all.
QString AppString(int index);
