#pragma once

#include "installstate.h"
#include "setuplook.h"

#include <QString>

class InstallEngine;
class SpecialFolders;

// What the wizard's pages work with. The wizard makes it; everything it names outlives the
// pages, so a page may keep a copy.
struct SetupContext
{
    InstallState &state;
    InstallEngine *engine; // null when the installer was refused
    const SpecialFolders *folders; // null when the system names none
    QString runningProgram; // the running installer, '/' separators
    const SetupLook &look;
};
