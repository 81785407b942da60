#pragma once
// The dispatcher's test mode: while Active, every text a component would leave untranslated in a language
// above the first is shown as a pseudo-translation of its first-language text, so that a tester sees
// at a glance what is not translated and whether the windows leave room for longer texts.

#include <QChar>
#include <QObject>
#include <QString>

class TTestModeInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestModeInfo")
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QChar PaddingChar READ PaddingChar WRITE SetPaddingChar)
    Q_PROPERTY(int ExpandCharsPercent READ ExpandCharsPercent WRITE SetExpandCharsPercent)
    Q_PROPERTY(int ExpandWidthPercent READ ExpandWidthPercent WRITE SetExpandWidthPercent)
    Q_PROPERTY(TTestModeKind Kind READ Kind WRITE SetKind)

public:
    // Upper case padded to a wider text; letter case swapped; every character padded.
    enum TTestModeKind { tmExpandWidth, tmFlipCase, tmExpandChars };
    Q_ENUM(TTestModeKind)

    explicit TTestModeInfo(QObject* parent = nullptr) : QObject(parent) {}

    bool Active() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    QChar PaddingChar() const { return m_paddingChar; }
    void SetPaddingChar(QChar c) { m_paddingChar = c; }
    int ExpandCharsPercent() const { return m_expandCharsPercent; }
    void SetExpandCharsPercent(int percent) { m_expandCharsPercent = percent; }
    int ExpandWidthPercent() const { return m_expandWidthPercent; }
    void SetExpandWidthPercent(int percent) { m_expandWidthPercent = percent; }
    TTestModeKind Kind() const { return m_kind; }
    void SetKind(TTestModeKind kind) { m_kind = kind; }

private:
    bool m_active = false;
    QChar m_paddingChar = u'*';
    int m_expandCharsPercent = 100;
    int m_expandWidthPercent = 100;
    TTestModeKind m_kind = tmExpandWidth;
};

// The pseudo-translation of text by the settings (the caller checks that they are active). The
// expand-width kind measures in the font the windows are designed in ("Tahoma", 8 points) and needs a
// GUI application.
QString PseudoTranslate(const TTestModeInfo& info, const QString& text);
