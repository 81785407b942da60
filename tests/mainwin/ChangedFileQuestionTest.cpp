// The question Ctrl+S asks about a record or notes file another program changed, in each language: it
// speaks of what changed (the record's file or its notes), and explains the buttons by the words they
// show, Yes, No and Cancel in both languages.

#include "RecordFilesFixture.h"
#include "i18n/LangDispatcher.h"
#include "support/PrintQt.h"
#include "ui/DialogService.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct QuestionCase {
    const char* name;
    int language; // 1 English, 2 Russian
    bool notes;   // the notes file changed, else the record file
    const char* opening;
    const char* yes; // what Yes writes over
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangedFileQuestion : public RecordFilesWindow, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ChangedFileQuestion, SpeaksOfWhatChangedAndNamesTheButtonsShown)
{
    const QuestionCase& c = GetParam();
    const QString path = PathOf("plot.vrx");
    const QString notes = PathOf("plot.txt");
    WriteFile(path, ">;01/03/2024 10:00:00; I.1.V\r\n1;00:00:02; 20.01234\r\n");
    WriteFile(notes, "Bath 3\r\n");
    OpenFile(path);
    QFile changed(c.notes ? notes : path);
    ASSERT_TRUE(changed.open(QIODevice::Append));
    ASSERT_EQ(changed.write("added by another program\r\n"), 26);
    changed.close();
    window->trLangDispatcher->SetActiveLanguage(c.language);

    dialogs.MessageResults.push_back(mrCancel);
    window->recordFiles().SaveActionExecute();
    WaitForSaves();
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    const QStringList lines = dialogs.Messages[0].Text.split(u'\n');
    ASSERT_EQ(lines.size(), 6) << dialogs.Messages[0].Text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.opening))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], c.notes ? notes : path);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Yes: "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QString::fromUtf8(c.yes))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("No: "))) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Cancel: "))) << lines[5].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedFileQuestion,
    ::testing::Values(QuestionCase{"EnglishRecord", 1, false, "This file was changed", "the record over it"},
                      QuestionCase{"EnglishNotes", 1, true, "These notes were changed", "the notes over them"},
                      QuestionCase{"RussianRecord", 2, false, "Этот файл изменён", "запись поверх него"},
                      QuestionCase{"RussianNotes", 2, true, "Эти заметки изменены", "заметки поверх них"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
