#pragma once
// The Windows rules for switching tabs, shared by the page control and the tab control: a switch the
// user makes raises Changing (which may refuse it) and then Change; a switch the program makes, or one
// that Qt makes on its own while the program adds, removes or hides tabs, raises neither.

#include <functional>

class TabSwitch {
public:
    // index: the control's current index; setIndex: changes it without raising anything.
    TabSwitch(std::function<int()> index, std::function<void(int)> setIndex);

    // Runs a change made by the program; the index it leaves is the new starting point.
    void Programmatic(const std::function<void()>& change);
    // Called on every change Qt reports. askLeave raises Changing and answers whether the switch is
    // allowed; entered raises Change.
    void Reported(const std::function<bool()>& askLeave, const std::function<void()>& entered);
    // The index before a switch the user is making (during Changing), else the current one.
    int VisibleIndex() const;

private:
    std::function<int()> m_index;
    std::function<void(int)> m_setIndex;
    int m_last = -1;
    int m_programmatic = 0;
    bool m_asking = false;
};
