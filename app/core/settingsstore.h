#pragma once

#include "kelvostate.h"

class IconChoice;

// The settings file kelvo.ini behind the state's settings object: every key is read and
// written here.

// Resets the profiles and reads their GUIDs; names stay empty.
void loadProfiles(KelvoState &state);

// Reads every key into the icon choice, refreshSeconds, profiles and apps; a value that had to
// be corrected makes it write the file back.
void loadSettings(KelvoState &state, IconChoice &icons);

// Writes every key from the icon choice, refreshSeconds, profiles and apps.
void saveSettings(KelvoState &state, const IconChoice &icons);
