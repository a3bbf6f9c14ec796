#pragma once

#include "appentry.h"
#include "planlevel.h"
#include "sharedsettings.h"

#include <cstdint>
#include <memory>

// What kelvo knows while it runs. main makes one and hands it to the switch or to the windowed
// program; openSettings fills the paths and the settings object, the settings store the rest.
struct KelvoState
{
    QString dataFolder; // with a final '/'
    QString settingsFilePath;
    std::unique_ptr<SharedSettings> settings;
    ProfileTable profiles;
    std::uint16_t refreshSeconds = 60; // the check interval
    AppList apps;
};
