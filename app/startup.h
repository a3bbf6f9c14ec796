#pragma once

#include "globals.h"

struct Platform;
class SpecialFolders;

// The level a command-line switch asks for, or -1 when the argument is no switch.
int parseSwitch(const QString &argument);

// Derives dataFolder and settingsFilePath and opens settings on them. False, with settings
// deleted, when the data folder is unknown or the settings file cannot be written.
bool openSettings(const SpecialFolders &folders, const QString &programDir);

// Deletes settings.
void closeSettings();

// Handles one command-line argument; the exit code.
int handleSwitch(const QString &argument, Platform &platform);
