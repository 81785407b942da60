// The chart on paper and on the clipboard.

#include "support/ui/MemoryClipboard.h"
#include "support/ui/PdfPrinterService.h"
#include "support/ui/ScopedService.h"
#include "ui/Chart.h"
#include "ui/ChartSeries.h"
#include "ui/Clipboard.h"
#include "ui/PrinterService.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pure red. Count treats a pixel as curve when red is above 200 and green and blue are below 60,
// which still catches antialiased edges.
const QColor CurveColor(255, 0, 0);

// The fixture chart is 640 by 400 pixels and never shown. It holds one red series, 3 pixels wide,
// with 201 points of sin(i / 20) for i from 0 to 200, about 1.6 periods.
class ChartOutput : public testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(640, 400);
        TChartSeries* series = chart.AddSeries();
        series->SetColor(CurveColor);
        series->SetPenWidth(3);
        for (int i = 0; i <= 200; ++i)
            series->AddXY(i, std::sin(i / 20.0));
        chart.Refresh();
    }

    // Pixels of the curve's colour inside and outside a rectangle, and any other ink outside it.
    struct Ink {
        int curveInside = 0;
        int curveOutside = 0;
        int otherOutside = 0;
    };

    // Every pixel is read once. Curve-coloured pixels count inside or outside rect; any other
    // non-white pixel counts only outside. An empty QRect contains no pixel, so every non-white,
    // non-curve pixel then counts as otherOutside.
    static Ink Count(const QImage& image, const QRect& rect)
    {
        Ink ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool inside = rect.contains(x, y);
                const bool curve = c.red() > 200 && c.green() < 60 && c.blue() < 60;
                if (curve)
                    ++(inside ? ink.curveInside : ink.curveOutside);
                else if (!inside && c != Qt::white)
                    ++ink.otherOutside;
            }
        }
        return ink;
    }

    TChart chart;
};

// ScopedService makes pdf the current printer service only within the block. The painter is ended
// inside it, so the file is complete before it is read. Requiring "/Type /Page" to be followed by
// a newline, carriage return or space keeps "/Type /Pages" out of the count.
TEST_F(ChartOutput, PrintingToAPdfPrinterGivesOnePage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    PdfPrinterService pdf(file);
    {
        const ScopedService<PrinterService> scoped(pdf);
        QPrinter& printer = PrinterService::Current().Printer();
        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer));
        chart.PrintRect(painter, QRect(0, 0, printer.width() - 1, printer.height() - 1));
        painter.end();
    }
    QFile pdfFile(file);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdfFile.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 4000);
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

// Drawn into a rectangle of a page at printer resolution, the chart fills that rectangle and nothing else.
TEST_F(ChartOutput, PrintRectDrawsTheCurvesInsideTheRectangleOnly)
{
    // Dots per metre is dpi / 0.0254, rounded: 96 dpi gives 3780 and 600 dpi gives 23622. The
    // curve must fill the rectangle and leave no ink outside it at either resolution.
    for (const int dpi : {96, 600}) {
        QImage page(1200, 900, QImage::Format_RGB32);
        page.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
        page.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
        page.fill(Qt::white);
        const QRect rect(150, 100, 800, 600);
        {
            QPainter painter(&page);
            chart.PrintRect(painter, rect);
        }
        const Ink ink = Count(page, rect);
        EXPECT_GT(ink.curveInside, 500) << dpi;
        EXPECT_EQ(ink.curveOutside, 0) << dpi;
        EXPECT_EQ(ink.otherOutside, 0) << dpi;
    }
}

// A rectangle of zero width must leave the page without any ink other than the curve colour.
TEST_F(ChartOutput, AnEmptyRectanglePrintsNothing)
{
    QImage page(200, 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        chart.PrintRect(painter, QRect(10, 10, 0, 50));
    }
    EXPECT_EQ(Count(page, QRect()).otherOutside, 0);
}

// The image and the PNG both take the chart's widget size of 640 by 400. The SVG text carries the
// curve's colour 255, 0, 0 as #ff0000.
TEST_F(ChartOutput, CopyPutsAnImageAndSvgOnTheClipboard)
{
    MemoryClipboard clipboard;
    {
        const ScopedService<Clipboard> scoped(clipboard);
        chart.CopyToClipboardMetafile();
    }
    const QMimeData* data = clipboard.Contents();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(image.size(), QSize(640, 400));
    EXPECT_GT(Count(image, image.rect()).curveInside, 300);
    QImage png;
    EXPECT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    EXPECT_EQ(png.size(), QSize(640, 400));
    const QByteArray svg = data->data(QString::fromLatin1(kSvgMimeType));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("#ff0000"));
}

// This chart is never resized or shown, yet the copied image is still at least 400 by 250.
TEST(ChartClipboard, AChartNeverShownIsCopiedAtAUsableSize)
{
    TChart chart;
    chart.AddSeries()->AddXY(1, 1);
    MemoryClipboard clipboard;
    {
        const ScopedService<Clipboard> scoped(clipboard);
        chart.CopyToClipboardMetafile();
    }
    ASSERT_NE(clipboard.Contents(), nullptr);
    const QImage image = qvariant_cast<QImage>(clipboard.Contents()->imageData());
    EXPECT_GE(image.width(), 400);
    EXPECT_GE(image.height(), 250);
}

// No ScopedService is installed here, so Clipboard::Current is the process-wide clipboard.
// SetPicture stores both the image and the given SVG bytes under kSvgMimeType.
TEST(SystemClipboard, HoldsTextAndPictures)
{
    Clipboard& clipboard = Clipboard::Current();
    clipboard.SetText(QStringLiteral("20.01234"));
    ASSERT_NE(clipboard.Contents(), nullptr);
    EXPECT_EQ(clipboard.Contents()->text(), "20.01234");
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    clipboard.SetPicture(image, QByteArray("<svg/>"));
    ASSERT_NE(clipboard.Contents(), nullptr);
    EXPECT_TRUE(clipboard.Contents()->hasImage());
    EXPECT_EQ(clipboard.Contents()->data(QString::fromLatin1(kSvgMimeType)), QByteArray("<svg/>"));
}

} // namespace
