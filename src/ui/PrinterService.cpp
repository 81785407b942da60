#include "ui/PrinterService.h"

#include <QPrinter>

namespace {

PrinterService* installedService = nullptr;

class SystemPrinterService : public PrinterService {
public:
    QPrinter& Printer() override { return m_printer; }

private:
    QPrinter m_printer{QPrinter::HighResolution};
};

} // namespace

PrinterService& PrinterService::Current()
{
    // Never destroyed: a printer must not outlive the application object's print support at exit.
    static auto* systemService = new SystemPrinterService;
    return installedService ? *installedService : *systemService;
}

PrinterService* PrinterService::Install(PrinterService* service)
{
    PrinterService* previous = installedService;
    installedService = service;
    return previous;
}
