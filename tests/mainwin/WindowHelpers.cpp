/*
 * Reads back what the main window shows and acts on it the way a user would. The log readers walk
 * the rich edit's blocks and strip each time stamp. The record reader copies the recorder's stored
 * lines. The two action helpers connect a device through the device menu and click a page's tab.
 */
#include "WindowHelpers.h"

#include "mainwin/MainForm.h"
#include "session/RecordModel.h"
#include "support/TestHidDevice.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"

#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

std::vector<LogLine> LogLines(const TMainFrm& window)
{
    return LogLines(*window.logPageControls().LogMemo);
}

std::vector<LogLine> LogLines(const TRichEdit& memo)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d "));
    std::vector<LogLine> lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        // An empty last block, such as one left by a trailing line break, is not a log line and
        // ends the walk. An empty block in the middle is kept.
        if (block.text().isEmpty() && !block.next().isValid())
            break;
        LogLine line;
        line.text = block.text();
        // The ^ anchor removes only a leading stamp, such as "9:05:07 " or "12:05:07 ".
        line.text.remove(stamp);
        const QTextBlock::iterator fragment = block.begin();
        // Only the first fragment's colour counts, and only pure red (255, 0, 0). An empty block
        // has no fragment and counts as not red.
        line.red = !fragment.atEnd() && fragment.fragment().charFormat().foreground().color() == QColor(255, 0, 0);
        lines.push_back(line);
    }
    return lines;
}

QStringList LogLinesWith(const TMainFrm& window, const QString& part)
{
    QStringList found;
    for (const LogLine& line : LogLines(window))
        if (line.text.contains(part))
            found << line.text;
    return found;
}

QStringList RecordLines(const TMainFrm& window)
{
    QStringList lines;
    const RecordStore& store = window.recorder().Record().Store();
    for (int i = 0; i < store.Count(); ++i)
        lines << store.Line(i);
    return lines;
}

void ConnectThroughTheMenu(TMainFrm& window, HidDevice& device)
{
    window.connection().Arrival(&device);
    // The first device menu item, if there is one, is triggered as the user's pick. With an empty
    // menu, nothing is triggered.
    if (TMenuItem* item = window.DevPopup->Items().value(0))
        item->trigger();
}

void ClickTab(TMainFrm& window, TTabSheet* page)
{
    QTabBar* bar = window.Tabs->findChild<QTabBar*>();
    // The click lands on the centre of the page's tab in the page control's own tab bar, so the
    // page change goes through the same events as a user's click.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(window.Tabs->indexOf(page)).center());
    ASSERT_EQ(window.Tabs->ActivePage(), page);
}
