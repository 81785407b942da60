// The `*.clb` and `*.clbp` files: their bytes, and what reading accepts and refuses.

#include "calibration/CalibrationFile.h"

#include <gtest/gtest.h>

namespace {

// The sheet holds every kind of text the format must keep. The exclusion mark sits on every
// seventh row from row 3, and the references run from -100 in steps of 20. Readings with a decimal
// comma appear only in the first 10 rows. One old coefficient is empty and one is not a number,
// and one new coefficient is not ASCII.
TCalibrationSheet SampleSheet()
{
    TCalibrationSheet sheet;
    sheet.TemperatureInput = false;
    sheet.OldCoefs = QStringList{"100", "3,9083E-3", "", "not a number"};
    for (int row = 0; row < CalibrationPoints; ++row) {
        sheet.Grid[0][row] = row % 7 == 3 ? QStringLiteral(" \u00D7") : QString();
        sheet.Grid[1][row] = QString::number(row * 20 - 100);
        sheet.Grid[2][row] = row < 10 ? QStringLiteral("%1,5").arg(100 + row) : QString();
        sheet.Grid[3][row] = row < 10 ? QStringLiteral(" 0.00%1").arg(row) : QString();
    }
    sheet.NewCoefs = QStringList{"100.0123", "3.91020E-03", "-5.80100E-07", "Δ text"};
    return sheet;
}

// Lines joined by CR LF, each one ended, after the signature.
QByteArray FileOf(const QStringList& lines, const char* end = "\r\n", bool signature = true)
{
    // The three bytes are the UTF-8 byte order mark.
    QByteArray bytes = signature ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines)
        bytes += line.toUtf8() + end;
    return bytes;
}

// Gives the numbers first to first + count - 1, one per line, so the line each value was read from
// can be seen.
QStringList Numbered(int count, int first = 1)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::number(first + i);
    return lines;
}

TEST(CalibrationFile, HoldsEveryTextOnItsLine)
{
    const QByteArray bytes = WriteCalibrationFile(SampleSheet(), ClbLayout);
    // A clb file begins with the input kind, 0 for resistance readings, then the four old
    // coefficients exactly as typed, even when empty or not a number.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"
                                 "0\r\n100\r\n3,9083E-3\r\n\r\nnot a number\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n-5.80100E-07\r\n\xCE\x94 text\r\n"));
    // There are 109 lines: the input kind, 4 old coefficients, 4 columns of 25 points and 4 new
    // coefficients. The equal count of bare LF shows that no LF appears except at line ends.
    EXPECT_EQ(bytes.count("\r\n"), 109);
    EXPECT_EQ(bytes.count('\n'), 109);

    const QByteArray poly = WriteCalibrationFile(SampleSheet(), ClbpLayout);
    // A clbp file has no input kind and no old coefficients. It starts with grid column 1, whose
    // rows 0 to 2 are empty and whose row 3 holds the mark in UTF-8.
    EXPECT_TRUE(poly.startsWith("\xEF\xBB\xBF\r\n\r\n\r\n \xC3\x97\r\n")); // column 1 first
    // There are 105 lines: 100 grid cells and 5 new coefficients.
    EXPECT_EQ(poly.count("\r\n"), 105);
    EXPECT_TRUE(poly.endsWith("\xCE\x94 text\r\n\r\n")); // the fifth coefficient is empty
}

TEST(CalibrationFile, ReadsBackWhatItWrote)
{
    for (const TCalibrationLayout& layout : {ClbLayout, ClbpLayout}) {
        const QByteArray bytes = WriteCalibrationFile(SampleSheet(), layout);
        const std::optional<TCalibrationSheet> sheet = ReadCalibrationFile(bytes, layout);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->Grid, SampleSheet().Grid);
        // Writing what was read gives the same bytes, so reading loses nothing.
        EXPECT_EQ(WriteCalibrationFile(*sheet, layout), bytes);
    }
    const std::optional<TCalibrationSheet> clb =
        ReadCalibrationFile(WriteCalibrationFile(SampleSheet(), ClbLayout), ClbLayout);
    ASSERT_TRUE(clb);
    EXPECT_FALSE(clb->TemperatureInput);
    EXPECT_EQ(clb->OldCoefs, SampleSheet().OldCoefs);
    EXPECT_EQ(clb->NewCoefs, SampleSheet().NewCoefs);
}

TEST(CalibrationFile, LineBreaksInsideATextBecomeBlanks)
{
    TCalibrationSheet sheet = SampleSheet();
    // Each CR and each LF becomes one blank, so CR LF becomes two.
    sheet.Grid[1][0] = QStringLiteral("12\r\n3");
    sheet.Grid[2][0] = QStringLiteral("a\rb\nc");
    sheet.NewCoefs[0] = QStringLiteral("1\n");
    const std::optional<TCalibrationSheet> back =
        ReadCalibrationFile(WriteCalibrationFile(sheet, ClbLayout), ClbLayout);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Grid[1][0], "12  3");
    EXPECT_EQ(back->Grid[2][0], "a b c");
    // The next column is unchanged, so no line after the replaced breaks was shifted.
    EXPECT_EQ(back->Grid[3], SampleSheet().Grid[3]);
    EXPECT_EQ(back->NewCoefs, (QStringList{"1 ", "3.91020E-03", "-5.80100E-07", "Δ text"}));
}

TEST(CalibrationFile, AByteOrderMarkAtTheStartOfALineIsKept)
{
    TCalibrationSheet sheet = SampleSheet();
    // A U+FEFF at the start of the first grid line is data, not a second signature, and must
    // survive both layouts.
    sheet.Grid[0][0] = QStringLiteral("\uFEFF1");
    sheet.Grid[0][1] = QStringLiteral("\uFEFF");
    for (const TCalibrationLayout& layout : {ClbLayout, ClbpLayout}) {
        const QByteArray bytes = WriteCalibrationFile(sheet, layout);
        const std::optional<TCalibrationSheet> back = ReadCalibrationFile(bytes, layout);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Grid, sheet.Grid);
        EXPECT_EQ(WriteCalibrationFile(*back, layout), bytes);
    }
}

struct ReadCase {
    const char* what;
    QByteArray bytes;
    bool clb;
    bool accepted;
    bool temperatures = true;
};

// Builds a clb file of `lines` lines: the input kind text, then the numbers from 2 upwards.
QByteArray Clb(const QString& kind, int lines)
{
    return FileOf(QStringList{kind} + Numbered(lines - 1, 2));
}

// Refused files have an input kind that is not an integer, is hexadecimal or is empty, too few
// lines, or no bytes at all. Line ends may be CR LF, LF or CR, the signature and the last line end
// are optional, and extra lines are ignored.
const ReadCase ReadCases[] = {
    {"109 lines", Clb("1", 109), true, true},
    {"input kind 0: resistances", Clb("0", 109), true, true, false},
    {"any other integer: temperatures", Clb("-2", 109), true, true},
    {"input kind with blanks before it", Clb("  1", 109), true, true},
    {"input kind not an integer", Clb("1.0", 109), true, false},
    {"input kind in hexadecimal after $", Clb("$0", 109), true, false},
    {"input kind in hexadecimal after 0x", Clb("0x1", 109), true, false},
    {"input kind in hexadecimal after X", Clb("-X1", 109), true, false},
    {"input kind empty", Clb("", 109), true, false},
    {"108 lines", Clb("1", 108), true, false},
    {"lines after the last are ignored", Clb("1", 150), true, true},
    {"without the signature", FileOf(QStringList{"1"} + Numbered(108, 2), "\r\n", false), true, true},
    {"lines ended by LF", FileOf(QStringList{"1"} + Numbered(108, 2), "\n"), true, true},
    {"lines ended by CR", FileOf(QStringList{"1"} + Numbered(108, 2), "\r"), true, true},
    {"last line without its end", Clb("1", 109).chopped(2), true, true},
    {"empty file", QByteArray(), true, false},
    {"105 lines", FileOf(Numbered(105)), false, true},
    {"104 lines", FileOf(Numbered(104)), false, false},
    {"104 lines and an empty one", FileOf(Numbered(104)) + "\r\n", false, true},
    {"a clb file read as clbp", Clb("1", 109), false, true},
};

TEST(CalibrationFile, ReadsOnlyWholeValidFiles)
{
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.what);
        const TCalibrationLayout& layout = c.clb ? ClbLayout : ClbpLayout;
        const std::optional<TCalibrationSheet> sheet = ReadCalibrationFile(c.bytes, layout);
        ASSERT_EQ(sheet.has_value(), c.accepted);
        if (!sheet)
            continue;
        if (c.clb) {
            EXPECT_EQ(sheet->TemperatureInput, c.temperatures);
            EXPECT_EQ(sheet->OldCoefs, Numbered(4, 2));
            EXPECT_EQ(sheet->Grid[0][0], "6");
            EXPECT_EQ(sheet->Grid[3][24], "105");
            EXPECT_EQ(sheet->NewCoefs, Numbered(4, 106));
        } else {
            EXPECT_EQ(sheet->Grid[0][0], "1");
            EXPECT_EQ(sheet->Grid[3][24], "100");
            EXPECT_EQ(sheet->NewCoefs.size(), 5);
        }
    }
}

} // namespace
