#pragma once
// The main window against the simulated instrument: the simulated bus library loaded through the HID
// binding, the instrument answering on its own thread, the window's settings file in a temporary
// directory, and an answering dialog service.

#include "WindowFixture.h"
#include "WindowHelpers.h"
#include "instrument/HidSimDriver.h"
#include "mainwin/MainForm.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fault of one kind with an optional text; the other fields as FaultPlan.h gives them.
vrxsim::Fault MakeFault(vrxsim::FaultKind kind, std::string text = {});

class OnTheSimulator : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demonstration instrument, modules starting up for bootMs, instant replies.
    void PlugInstrument(int64_t bootMs = 100);
    void OpenWindow(unsigned replyTimeoutMs = 5000);
    // Waits for the automatic connection and the end of the discovery.
    void WaitUntilDiscovered();
    void AddFault(const std::string& pattern, vrxsim::Trigger trigger, vrxsim::Fault fault);
    // Starts recording and waits for `lines` data lines.
    void RecordLines(int lines);
    // The data lines of the record, cut into fields at "; " (the first field is "d;hh:nn:ss").
    std::vector<QStringList> DataLines() const;
    // Texts of the message boxes shown so far.
    QStringList Boxes() const;

    std::unique_ptr<vrxsim::HidSimDriver> driver;
    // Added to the window's clock, in days.
    double clockOffset = 0;
};
