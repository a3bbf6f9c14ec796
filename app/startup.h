#pragma once

#include "kelvostate.h"

class PowerSwitch;
class SpecialFolders;
struct Platform;

// The level a command-line switch asks for, or -1 when the argument is no switch.
int parseSwitch(const QString &argument);

// Derives the state's data folder and settings file and opens its settings object on them.
// False, with no settings object, when the data folder is unknown or the settings file cannot
// be written.
bool openSettings(KelvoState &state, const SpecialFolders &folders, const QString &programDir);

// Forces level 1 to 3 through the control file, or drops the forced level for 0, then
// activates that level's scheme when it has one. False, with nothing activated, when the control
// file could not be written.
bool applySwitch(const KelvoState &state, PlanLevel level, PowerSwitch &power);

// Handles one command-line argument on open settings; the exit code.
int handleSwitch(const QString &argument, KelvoState &state, Platform &platform);
