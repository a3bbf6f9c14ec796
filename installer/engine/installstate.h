#pragma once

#include "productinfo.h"

#include <QString>

// What setup knows while it runs. main makes one and hands it to the wizard; the licence page
// fills it from the installed copy it finds, the action page takes the folders the user
// confirms, and the job ends it.
struct InstallState
{
    int installedVersion = 0; // of the registered copy; 0 when none or unknown
    int setupVersion = 0; // of this installer, once a registered copy was compared with it
    QString sourceFolder; // where the running installer and the product files are
    QString programFolder; // '/' separators, final '/'
    QString dataFolder; // '/' separators, final '/'; empty when the system has none
    ProcessState processState = ProcessState::Idle;
    InstallMode installMode = InstallMode::InitialInstall;
    // An uninstallation has finished: the installer's own copy goes once the wizard has ended.
    bool selfRemovalPending = false;
};
