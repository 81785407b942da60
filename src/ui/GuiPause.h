#pragma once
// A pause of the GUI thread that does not freeze the program: for the time given the windows keep
// painting and timers and device data go on, while the user's keys and clicks wait until the pause is
// over (none is lost). Tests install one that returns at once and records the pause.

class GuiPause {
public:
    virtual ~GuiPause() = default;

    virtual void Wait(int ms) = 0;

    // The installed pause, or the real one when none is installed.
    static GuiPause& Current();
    // Installs a pause (nullptr restores the real one) and returns the one installed before.
    static GuiPause* Install(GuiPause* pause);
};
