#pragma once

#include "installerhost.h"
#include "powerswitch.h"
#include "processlist.h"
#include "resourcestrings.h"
#include "schemeregistry.h"
#include "specialfolders.h"

#include <memory>

// Everything the programs ask of the operating system, made once in main.
struct Platform
{
    std::unique_ptr<SpecialFolders> folders;
    std::unique_ptr<SchemeRegistry> schemes;
    std::unique_ptr<ResourceStrings> resources;
    std::unique_ptr<PowerSwitch> power;
    std::unique_ptr<ProcessList> processes;
    std::unique_ptr<InstallerHost> installer;
};

// The implementation for the operating system this program was built for.
std::unique_ptr<Platform> createPlatform();
