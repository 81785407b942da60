#pragma once
// The message list: the numbered user messages of the interface language, held as the Lines of the
// main window's hidden component "AppStrings" (so that the translation component can replace them).

#include "base/Strings.h"

#include <QObject>
#include <QStringList>

// The 52 messages in English, numbered from 0.
const QStringList& EnglishAppStrings();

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

private:
    TStringList* m_lines;
};

// Line `index` of the message list; an index below 0 or not below the number of lines gives line 0.
// Empty when there is no list at all.
QString AppString(int index);
