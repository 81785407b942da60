/*
 * Builds the campaign's settings text, starts a simulated four-module instrument, then opens the
 * window on a test-driven clock and waits for discovery.
 */
#include "CampaignWindow.h"

#include "FourModules.h"

#include "base/DateTime.h"

void CampaignWindow::PollEverything(int pollTimeMs, bool log, const QByteArray& more)
{
    // For example, PollEverything(1000) writes PollTime=1000 and Log=0, then sections Channel1 to
    // Channel24 with Active=1, with `more` appended last.
    QByteArray settings = "[App]\nPollTime=" + QByteArray::number(pollTimeMs) + "\nLog=" + (log ? "1" : "0") + "\n";
    for (int row = 1; row <= 24; ++row)
        settings += "[Channel" + QByteArray::number(row) + "]\nActive=1\n";
    WriteSettings(settings + more);
}

void CampaignWindow::PlugFourModules()
{
    driver = std::make_unique<vrxsim::HidSimDriver>(FourModules());
    ASSERT_TRUE(driver->Plug());
    driver->Start();
}

void CampaignWindow::OpenAndDiscover(unsigned replyTimeoutMs)
{
    MainFrmOptions options = Options();
    options.replyTimeoutMs = replyTimeoutMs;
    options.connectDelayMs = 50;
    const TDateTime start = Now();
    // `start` is captured once, so this clock moves only when the test changes clockOffset.
    options.clock = [this, start] { return start + clockOffset; };
    Open(options);
    WaitUntilDiscovered();
}
