#pragma once

#include "singleinstance.h"

// The running instance is found by its main window: a Qt top-level window titled "Kelvaro"
// in this desktop session. A second start posts it WM_SYSCOMMAND/SC_RESTORE; Windows then
// restores the (minimized, hidden) window itself and the main window handles that as its own
// state change. Nothing needs to listen, so become() keeps no callback.
class WinSingleInstance : public SingleInstance
{
public:
    bool handOver() override;
    // Always true; onRestoreRequest is never called, the restore reaches the window directly.
    bool become(std::function<void()> onRestoreRequest) override;
};
