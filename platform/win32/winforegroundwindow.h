/*
 * Declares the Windows source for the foreground window's process id.
 */
#pragma once

#include "foregroundwindow.h"

// GetForegroundWindow's owner.
class WinForegroundWindow : public ForegroundWindow
{
public:
    qint64 ownerPid() override;
};
