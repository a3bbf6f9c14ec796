#pragma once

#include "runningprogram.h"

// The kernel's link to the program file of this process.
class ProcRunningProgram : public RunningProgram
{
public:
    QString filePath() const override;
};
