#pragma once
// A printer service whose printer writes a PDF file. Its printer starts in QPrinter's own orientation, so
// that a test sees the orientation the program asks for.

#include "ui/PrinterService.h"

#include <QPrinter>
#include <QString>

class PdfPrinterService : public PrinterService {
public:
    explicit PdfPrinterService(const QString& file = {})
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    QPrinter& Printer() override { return printer; }

    QPrinter printer{QPrinter::HighResolution};
};
