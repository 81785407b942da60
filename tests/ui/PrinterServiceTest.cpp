// The program's own printer: made when first asked for, with the orientation asked for before that.

#include "ui/PrinterService.h"

#include <QPrinter>

#include <gtest/gtest.h>

TEST(SystemPrinter, KeepsTheOrientationAskedForBeforeAndAfterItIsMade)
{
    PrinterService& service = PrinterService::Current();
    service.SetPageOrientation(QPageLayout::Landscape);
    EXPECT_EQ(service.Printer().pageLayout().orientation(), QPageLayout::Landscape);
    service.SetPageOrientation(QPageLayout::Portrait);
    EXPECT_EQ(service.Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(&service.Printer(), &PrinterService::Current().Printer());
}
