#pragma once

#include <QString>

// The program file of this process.
class RunningProgram
{
public:
    virtual ~RunningProgram() = default;
    // The absolute path of the running program file, '/' separators; empty when the system
    // cannot tell.
    virtual QString filePath() const = 0;
};
