// Record files, notes files and CSV exports as the record writer makes and reads them, without a window.

#include "session/RecordWriter.h"
#include "session/RecordStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(NotesPath, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(NotesPathOf("/data/run.vrx"), "/data/run.txt");
    EXPECT_EQ(NotesPathOf("/data/run"), "/data/run.txt");
    EXPECT_EQ(NotesPathOf("/data.d/run.2024.vrx"), "/data.d/run.2024.txt");
    EXPECT_EQ(NotesPathOf("/data/.vrx"), "/data/.vrx.txt");
}

TEST(NotesText, IsReadInTheEncodingItWasWrittenIn)
{
    EXPECT_EQ(DecodeNotes("\xEF\xBB\xBFtext"), "text");
    EXPECT_EQ(DecodeNotes(QByteArray("\xFF\xFEt\0x\0", 6)), "tx");
    EXPECT_EQ(DecodeNotes("\xD0\x9E\xD0\xBF\xD1\x8B\xD1\x82"), QString::fromUtf8("Опыт"));
    EXPECT_EQ(DecodeNotes("caf\xE9"), QString::fromUtf8("café")) << "not UTF-8: the 8-bit code page";
}

// Notes read are text that saves (UTF-8) and reads back as it is: what is malformed after a mark reads as
// U+FFFD, and a mark repeated after the file's own is no text (saved, it would be taken for the mark).
TEST(NotesText, ReadsAsTextThatSavesAndReadsBackTheSame)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBFx", "x"},
        {"UTF-16 mark twice", QByteArray("\xFE\xFF\xFE\xFF\0x", 6), "x"},
        {"a surrogate without its partner", QByteArray("\xFF\xFE\x00\xD8x\0", 6), QStringLiteral("\uFFFDx")},
        {"a cut-off unit", "\xFF\xFEx", QStringLiteral("\uFFFD")},
        {"a mark inside the text",
         "\xEF\xBB\xBF"
         "a\xEF\xBB\xBF",
         QStringLiteral("a\uFEFF")},
    };
    for (const auto& c : cases) {
        const QString text = DecodeNotes(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(DecodeNotes(text.toUtf8()), text) << c.name;
    }
}

// The export's rule on its own: a "." between two decimal digits becomes the separator, whatever its
// length; every other character stays.
struct ExportCase {
    const char* name;
    const char* separator;
    const char* expected;
};

class ExportedText : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportedText, ReplacesOnlyPointsBetweenDigits)
{
    const ExportCase& c = GetParam();
    RecordStore store;
    for (const char* line :
         {">;01/02/2026 00:00:00; I.1.V; II.3.T", "1;00:00:02; 20.01234; -0.5", ".5;5.;a.5;5.a;1.2.3"})
        store.Append(QString::fromLatin1(line));
    QTemporaryDir dir;
    ExportJob job;
    job.path = dir.filePath("e.csv");
    job.record = store.TakeSnapshot();
    job.decimalSeparator = QString::fromUtf8(c.separator);
    QString error;
    ASSERT_TRUE(ExportRecord(job, error)) << error.toStdString();
    QFile file(job.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportedText,
    ::testing::Values(ExportCase{"Point", ".",
                                 ">;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20.01234; -0.5\r\n"
                                 ".5;5.;a.5;5.a;1.2.3\r\n"},
                      ExportCase{"Comma", ",",
                                 "\xEF\xBB\xBF>;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20,01234; -0,5\r\n"
                                 ".5;5.;a.5;5.a;1,2,3\r\n"},
                      ExportCase{"ArabicSeparator", "\xD9\xAB",
                                 "\xEF\xBB\xBF>;01/02/2026 00:00:00; I.1.V; II.3.T\r\n1;00:00:02; 20\xD9\xAB"
                                 "01234; -0\xD9\xAB"
                                 "5\r\n.5;5.;a.5;5.a;1\xD9\xAB"
                                 "2\xD9\xAB"
                                 "3\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
