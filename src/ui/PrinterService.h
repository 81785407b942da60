#pragma once
// The program's printer (the Windows Printer() object): one QPrinter for the whole run, so that the
// orientation set at start and the choices made in the set-up dialog stay. Tests install one that
// prints into a PDF file.

#include <QPageLayout>

class QPrinter;

class PrinterService {
public:
    virtual ~PrinterService() = default;

    virtual QPrinter& Printer() = 0;
    // Sets the printer's page orientation. The system's printer is only created when first asked for
    // (creating it loads the print system), so it takes the orientation then.
    virtual void SetPageOrientation(QPageLayout::Orientation orientation);

    // The installed service, or the one over the system's default printer when none is installed.
    static PrinterService& Current();
    // Installs a service (nullptr restores the default one) and returns the one installed before.
    static PrinterService* Install(PrinterService* service);
};
