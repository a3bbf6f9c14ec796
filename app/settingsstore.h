#pragma once

#include "appentry.h"

class IconChoice;

// The settings file kelvo.ini behind the global settings object. The main window owns the
// state these fill and calls them.

// Reads every key into the icon choice, refreshSeconds, profiles and apps; a value that had to
// be corrected makes it write the file back.
void loadSettings(IconChoice &icons, AppList &apps);

// Writes every key from the icon choice, refreshSeconds, profiles and apps.
void saveSettings(const IconChoice &icons, const AppList &apps);
