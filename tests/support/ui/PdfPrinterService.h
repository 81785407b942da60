#pragma once
// A printer service whose printer writes a PDF file, landscape as the program's printer starts.

#include "ui/PrinterService.h"

#include <QPrinter>
#include <QString>

class PdfPrinterService : public PrinterService {
public:
    explicit PdfPrinterService(const QString& file = {})
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    QPrinter& Printer() override { return printer; }

    QPrinter printer{QPrinter::HighResolution};
};
