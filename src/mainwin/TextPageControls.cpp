/*
 * Builds the three tab pages that hold one text each, naming each control as the translation data
 * expects and laying it out to fill its sheet.
 */
#include "mainwin/TextPageControls.h"

#include "mainwin/RecordView.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"

#include <QFont>
#include <QVBoxLayout>

namespace {

QFont BoldCourierNew()
{
    QFont font(QStringLiteral("Courier New"));
    // The Monospace hint leads to another fixed-pitch font when Courier New is not installed.
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    return font;
}

} // namespace

RecordPageControls BuildRecordPageControls(TComponentOwner* owner, TTabSheet* page)
{
    RecordPageControls c;
    c.Memo = new TRecordView(owner, QStringLiteral("Memo"), page);
    (new QVBoxLayout(page))->addWidget(c.Memo);
    return c;
}

LogPageControls BuildLogPageControls(TComponentOwner* owner, TTabSheet* page)
{
    LogPageControls c;
    c.LogMemo = new TRichEdit(owner, QStringLiteral("LogMemo"), page);
    c.LogMemo->SetReadOnly(true);
    c.LogMemo->SetWordWrap(false);
    QFont font = BoldCourierNew();
    font.setPixelSize(13);
    c.LogMemo->setFont(font);
    (new QVBoxLayout(page))->addWidget(c.LogMemo);
    return c;
}

ConsolePageControls BuildConsolePageControls(TComponentOwner* owner, TTabSheet* page)
{
    ConsolePageControls c;
    c.edConsole = new TMemo(owner, QStringLiteral("edConsole"), page);
    c.edConsole->setFont(BoldCourierNew());
    (new QVBoxLayout(page))->addWidget(c.edConsole);
    return c;
}
