#pragma once
// The campaign's window: the real main window, off screen, against a simulated instrument with
// modules in all four slots, on a clock that moves only when the test moves it.

#include "SimulatorFixture.h"

#include <QByteArray>

class CampaignWindow : public OnTheSimulator {
protected:
    // Settings polling all 24 quantities every `pollTimeMs`, logging as `log` says, plus `more` lines.
    void PollEverything(int pollTimeMs, bool log = false, const QByteArray& more = {});
    // The campaign's instrument (FourModules.h) on the bus, answering at once on its own thread.
    void PlugFourModules();
    // Opens the window and waits until the instrument is connected and its modules known.
    void OpenAndDiscover(unsigned replyTimeoutMs = 5000);
};

// Under AddressSanitizer resident memory is the sanitizer's: its quarantine holds freed blocks.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitizerBuild = true;
#else
inline constexpr bool AddressSanitizerBuild = false;
#endif
#else
inline constexpr bool AddressSanitizerBuild = false;
#endif
