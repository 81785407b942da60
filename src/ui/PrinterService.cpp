/*
 * Supplies the program's single printer through a replaceable service. The default service creates
 * a high-resolution QPrinter on first use and keeps an orientation that was set before then.
 * Install swaps in another service and returns the previous one.
 */
#include "ui/PrinterService.h"

#include <QPrinter>

#include <memory>
#include <optional>

namespace {

PrinterService* installedService = nullptr;

class SystemPrinterService : public PrinterService {
public:
    QPrinter& Printer() override
    {
        // Created on the first call only; later calls return the same printer.
        if (!m_printer) {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            // Applies an orientation that was asked for while no printer existed.
            if (m_orientation)
                m_printer->setPageOrientation(*m_orientation);
        }
        return *m_printer;
    }

    void SetPageOrientation(QPageLayout::Orientation orientation) override
    {
        // Stored even when the printer exists, so that the value stays on record.
        m_orientation = orientation;
        if (m_printer)
            m_printer->setPageOrientation(orientation);
    }

private:
    std::unique_ptr<QPrinter> m_printer;
    // The orientation asked for before the printer was created.
    std::optional<QPageLayout::Orientation> m_orientation;
};

} // namespace

void PrinterService::SetPageOrientation(QPageLayout::Orientation orientation)
{
    // The default implementation asks for the printer, which creates it if the service creates its
    // printer lazily.
    Printer().setPageOrientation(orientation);
}

PrinterService& PrinterService::Current()
{
    // Never destroyed: a printer must not outlive the application object's print support at exit.
    static auto* systemService = new SystemPrinterService;
    // An installed service takes precedence over the system one.
    return installedService ? *installedService : *systemService;
}

PrinterService* PrinterService::Install(PrinterService* service)
{
    // The previous service is returned so that the caller can install it again later.
    PrinterService* previous = installedService;
    installedService = service;
    return previous;
}
