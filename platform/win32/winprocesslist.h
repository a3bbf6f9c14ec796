#pragma once

#include "processlist.h"

// A Toolhelp32 snapshot of the processes.
class WinProcessList : public ProcessList
{
public:
    // Empty when the snapshot cannot be taken.
    QList<ProcessInfo> snapshot() const override;
};
