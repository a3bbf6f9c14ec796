#pragma once

#include "processlist.h"

// A Toolhelp32 snapshot of the processes.
class WinProcessList : public ProcessList
{
public:
    // False when the snapshot cannot be taken.
    bool snapshot(QList<ProcessInfo> *out) const override;
};
