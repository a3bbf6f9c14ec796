#pragma once

#include <QtGlobal>

// The program the user works with.
class ForegroundWindow
{
public:
    virtual ~ForegroundWindow() = default;
    // The process id owning the foreground window; 0 when there is none or the system cannot
    // tell.
    virtual qint64 ownerPid() = 0;
};
