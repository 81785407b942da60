// Hostile record files opened by the real main window: every truncation of a small record, NUL bytes,
// one enormous line, a hundred thousand headers, other line ends, UTF-16 text, labels in the wrong case.
// Open loads what the rules allow or refuses with its message (the line and the code), never crashes, and
// what it keeps is bounded by the file: one block of the file's size, a line start per line, at most one
// point per value. (How long the reading takes is measured by bench_record.)

#include "CampaignLength.h"

#include "WindowFixture.h"
#include "WindowHelpers.h"
#include "mainwin/RecordFiles.h"
#include "session/RecordModel.h"
#include "session/RecordReader.h"
#include "support/EventLoop.h"

#include <QFile>

#include <iostream>
#include <set>

namespace {

const QByteArray Header = ">;01/03/2024 00:00:00; I.1.V; I.1.T; IV.3.T\r\n";
const QByteArray Small = Header + "1;00:00:01; 108.58465;  22.03690; 25.00010\r\n"
                                  "1;00:00:02;     +NAN;  22.03691; 25.00011\r\n"
                                  "1;00:00:03; 108.58467;      -INF; 25.00012\r\n";

// The lines of a text, whatever ends them.
QStringList LinesOf(const QByteArray& text)
{
    QString lines = QString::fromUtf8(text);
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    return lines.isEmpty() ? QStringList{} : lines.split(QLatin1Char('\n'));
}

QByteArray Utf16(const QByteArray& utf8, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

class HostileRecordFiles : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
    }

    // Opens `bytes` as a record file; the message shown, if any.
    QString Path() const { return dir.filePath(QStringLiteral("hostile.vrx")); }

    QString OpenFile(const QByteArray& bytes)
    {
        const QString path = Path();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        file.close();
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(AnsweringDialogService::FileAnswer{path});
        window->recordFiles().OpenActionExecute();
        EXPECT_TRUE(SpinEventLoopUntil([&] { return !window->recordFiles().Opening(); }, 60000));
        ++tried;
        return dialogs.Messages.empty() ? QString() : dialogs.Messages.back().Text;
    }

    // The message refusing a file at `line` with `code`.
    static QString Refusal(int line, int code)
    {
        return QStringLiteral("File format error. Line %1\nThe plot is not loaded. Error code: %2").arg(line).arg(code);
    }

    const RecordStore& Store() const { return window->recorder().Record().Store(); }

    int tried = 0;
};

// Cut after any byte, a record opens with every line that ended before the cut. The line cut is kept when
// it reads whole (the cut fell at its end, or in the header right after a label) and is otherwise left out
// and told; without a line before it, the file is no record and is refused.
TEST_F(HostileRecordFiles, TruncatedAtEveryByteKeepEveryWholeLine)
{
    std::set<qsizetype> wholeAt;
    for (qsizetype cr = Small.indexOf('\r'); cr >= 0; cr = Small.indexOf('\r', cr + 1))
        wholeAt.insert(cr);
    for (const QByteArray label : {"I.1.V", "I.1.T"})
        wholeAt.insert(Header.indexOf(label) + label.size());
    for (qsizetype size = 0; size <= Small.size(); ++size) {
        SCOPED_TRACE("cut after byte " + std::to_string(size));
        const QByteArray cut = Small.left(size);
        const QString message = OpenFile(cut);
        // A cut between CR and LF has ended its line with the CR.
        const qsizetype end = cut.endsWith('\r') ? size : cut.lastIndexOf('\n') + 1;
        QStringList expected = LinesOf(cut.left(end));
        QString told;
        if (end < size && wholeAt.count(size)) {
            expected = LinesOf(cut);
        } else if (end < size && expected.isEmpty()) {
            told = QStringLiteral("Unable to read %1: it holds no header or data line: it is not a record").arg(Path());
        } else if (end < size) {
            told = QStringLiteral("The last line of %1 (line %2) has no line end and was cut short: it is left out. "
                                  "Saving the record writes it without that line.")
                       .arg(Path())
                       .arg(expected.size() + 1);
        }
        ASSERT_EQ(message, told);
        ASSERT_EQ(RecordLines(*window), expected);
    }
    std::cout << "[ figures  ] hostile files tried: " << tried << " truncations of a " << Small.size()
              << "-byte record\n";
}

struct HostileCase {
    const char* name;
    QByteArray file;
    // The refusal's line and code; 0: the file opens.
    int line;
    int code;
    // The lines it opens with (when it opens), line ends aside.
    QStringList lines;
    // Refused with this message instead (%1: the file).
    const char* refusal = nullptr;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFiles : public HostileRecordFiles, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFiles, OpenAsTheRulesSay)
{
    const HostileCase& c = GetParam();
    const QString message = OpenFile(c.file);
    if (c.code) {
        EXPECT_EQ(message.toStdString(), Refusal(c.line, c.code).toStdString());
        EXPECT_EQ(Store().Count(), 0);
    } else if (c.refusal) {
        EXPECT_EQ(message, QString::fromUtf8(c.refusal).arg(Path()));
        EXPECT_EQ(Store().Count(), 0);
    } else {
        EXPECT_EQ(message.toStdString(), "");
        EXPECT_EQ(RecordLines(*window), c.lines);
    }
}

const QByteArray Nul("\0", 1);

INSTANTIATE_TEST_SUITE_P(
    Table, HostileFiles,
    ::testing::Values(
        // A NUL in a value makes it no number; in a day or time the line cannot be read; in a label the
        // label is none of the 24.
        HostileCase{"NulInAValue",
                    Header + "1;00:00:01; 1.0" + Nul + "5; 2.0; 3.0\r\n",
                    0,
                    0,
                    {QString::fromUtf8(Header.chopped(2)),
                     QStringLiteral("1;00:00:01; 1.0") + QChar(0) + QStringLiteral("5; 2.0; 3.0")}},
        HostileCase{"NulInTheTime", Header + "1;00:00" + Nul + ":01; 1.0; 2.0; 3.0\r\n", 2, 2, {}},
        HostileCase{"NulInALabel", ">;x; I.1" + Nul + ".V\r\n", 1, 1, {}},
        // No line end and no record line: none of a record.
        HostileCase{"OnlyNuls",
                    QByteArray(1000, '\0'),
                    0,
                    0,
                    {},
                    "Unable to read %1: it holds no header or data line: it is not a record"},
        // One field: a data line of fewer than three.
        HostileCase{"NulLine", QByteArray(1000, '\0') + "\r\n", 1, 2, {}},
        HostileCase{"CrOnly", QByteArray(Small).replace("\r\n", "\r"), 0, 0, LinesOf(Small)},
        HostileCase{"LfOnly", QByteArray(Small).replace("\r\n", "\n"), 0, 0, LinesOf(Small)},
        HostileCase{"Utf16LittleEndian", Utf16(Small, false), 0, 0, LinesOf(Small)},
        HostileCase{"Utf16BigEndian", Utf16(Small, true), 0, 0, LinesOf(Small)},
        // Without its mark UTF-16 is bytes with NULs between them: the header's labels are none of the 24.
        HostileCase{"Utf16WithoutItsMark", Utf16(Small, false).mid(2), 1, 1, {}},
        HostileCase{"LabelsInLowerCase", QByteArray(Small).replace("I.1.V", "i.1.v"), 1, 1, {}},
        HostileCase{"LabelsInMixedCase", QByteArray(Small).replace("IV.3.T", "Iv.3.t"), 1, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Big hostile files open (or are refused) and cost what they hold: the record keeps the file's bytes in
// one block and a start per line.
TEST_F(HostileRecordFiles, HugeLinesAndManyHeadersCostTheirSize)
{
    const int headers = CampaignLength(100000, 100000);
    QByteArray many;
    for (int i = 0; i < headers; ++i)
        many += ">;" + QByteArray::number(i) + "; I.1.V; II.2.T\r\n";
    many += "1;00:00:01; 1.0; 2.0\r\n";
    ASSERT_EQ(OpenFile(many), QString());
    EXPECT_EQ(Store().Count(), headers + 1);
    EXPECT_LE(static_cast<qint64>(Store().MemoryBytes()), many.size() + 8 * Store().Count() + (1 << 20));

    // One line of 100 MB (10 MB in the short form): a value of that many digits, then a header of that
    // many labels. No record line is that long: both are refused at that line, and the record keeps nothing.
    const qsizetype lineBytes = CampaignLength(10, 100) * qsizetype(1 << 20);
    QByteArray huge = Header + "1;00:00:01; " + QByteArray(lineBytes, '7') + "; 2.0; 3.0\r\n";
    EXPECT_EQ(OpenFile(huge), Refusal(2, RecordFormat::BadLine));
    EXPECT_EQ(Store().Count(), 0);
    huge.clear();
    QByteArray labels = ">;x";
    labels.reserve(lineBytes + 16);
    while (labels.size() < lineBytes)
        labels += "; I.1.V";
    labels += "; nothing\r\n";
    const qsizetype labelBytes = labels.size();
    EXPECT_EQ(OpenFile(labels), Refusal(1, RecordFormat::BadLine));
    labels.clear();

    const RecordReadResult read = ReadRecordFile(dir.filePath(QStringLiteral("hostile.vrx")), RecordReadOptions{});
    EXPECT_EQ(read.errorCode, RecordFormat::BadLine);
    std::cout << "[ figures  ] hostile files tried: " << tried << " (" << headers << " headers; a line of " << lineBytes
              << " bytes; labels over " << labelBytes << " bytes)\n";
}

} // namespace
