#pragma once

#include "runningprogram.h"

// GetModuleFileNameW of the program module.
class WinRunningProgram : public RunningProgram
{
public:
    QString filePath() const override;
};
