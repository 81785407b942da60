#pragma once
// A pause of the GUI thread that returns at once, so that tests do not wait: it records each pause asked
// for and can look at the windows at that moment.

#include "ui/GuiPause.h"

#include <functional>
#include <vector>

class RecordingPause : public GuiPause {
public:
    void Wait(int ms) override
    {
        waits.push_back(ms);
        if (onWait)
            onWait();
    }

    // The pauses asked for, in milliseconds, oldest first.
    std::vector<int> waits;
    // Called at each pause.
    std::function<void()> onWait;
};
