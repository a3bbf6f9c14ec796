#pragma once

#include "kelvostate.h"

class PowerSwitch;
class SpecialFolders;
struct Platform;

// The level a command-line switch asks for, or -1 when the argument is no switch.
int parseSwitch(const QString &argument);

// Derives the state's data folder and settings file, creates the folder when it is missing and
// opens the settings object on them. False, with no settings object, when the data folder is
// unknown or cannot be made, or the settings file cannot be written (SharedSettings::open).
bool openSettings(KelvoState &state, const SpecialFolders &folders, const QString &programDir);

// What a switch achieved; scripts learn it from the exit code.
enum class SwitchOutcome {
    Done = 0, // the control file is as asked and the level's scheme, if it has one, is active
    ControlFileUnchanged = 1, // the control file could not be written or removed
    SchemeNotActivated = 2, // the control file is as asked; its scheme could not be activated
};

// Forces level 1 to 3 through the control file, or drops the forced level for 0, then
// activates that level's scheme when it has one. Nothing is activated when the control file
// could not be changed; a read-only control file is left as it is for every level.
SwitchOutcome applySwitch(const KelvoState &state, PlanLevel level, PowerSwitch &power);

// Handles one command-line argument on open settings; the exit code: -1 for no switch, else
// the outcome's number, with a line on standard error saying what failed.
int handleSwitch(const QString &argument, KelvoState &state, Platform &platform);
