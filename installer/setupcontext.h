#pragma once

#include "installstate.h"
#include "setuplook.h"

#include <QString>

class InstallEngine;
class SpecialFolders;

// What the wizard's pages work with. The wizard makes it and each page keeps a copy; the state
// and the engine outlive every use a page makes of them.
struct SetupContext
{
    InstallState &state;
    InstallEngine *engine; // null when the installer was refused
    const SpecialFolders *folders; // null when the system names none
    QString runningProgram; // the running installer, '/' separators
    SetupLook look;
};
