#pragma once

#include "adminlaunch.h"
#include "adminrights.h"
#include "applicationpresence.h"
#include "blocktransfer.h"
#include "consolesession.h"
#include "desktopshell.h"
#include "fileplacement.h"
#include "folderaccess.h"
#include "foldertree.h"
#include "foregroundwindow.h"
#include "hostfacts.h"
#include "installerlock.h"
#include "installertrust.h"
#include "notificationarea.h"
#include "pdfassociation.h"
#include "powerswitch.h"
#include "processlist.h"
#include "resourcestrings.h"
#include "runningprogram.h"
#include "schemeregistry.h"
#include "scriptlauncher.h"
#include "shelllinks.h"
#include "singleinstance.h"
#include "specialfolders.h"
#include "uninstallregistry.h"

#include <memory>

// Everything the programs ask of the operating system, made once in main. createPlatform sets
// every member but the desktop ones, which addDesktopParts adds.
struct Platform
{
    std::unique_ptr<SpecialFolders> folders;
    std::unique_ptr<SchemeRegistry> schemes;
    std::unique_ptr<ResourceStrings> resources;
    std::unique_ptr<PowerSwitch> power;
    std::unique_ptr<ProcessList> processes;
    std::unique_ptr<RunningProgram> program;
    std::unique_ptr<InstallerLock> installerLock;
    std::unique_ptr<AdminRights> rights;
    std::unique_ptr<ApplicationPresence> application;
    std::unique_ptr<BlockTransfer> transfer;
    std::unique_ptr<UninstallRegistry> uninstall;
    std::unique_ptr<FilePlacement> placement;
    std::unique_ptr<FolderTree> tree;
    std::unique_ptr<ShellLinks> links;
    std::unique_ptr<FolderAccess> access;
    std::unique_ptr<PdfAssociation> pdf;
    // Made after folders, which the Windows one asks for its interpreter.
    std::unique_ptr<ScriptLauncher> scripts;
    // Null where programs ask for administrator rights themselves.
    std::unique_ptr<AdminLaunch> adminLaunch;

    // Desktop parts: null until addDesktopParts, because their answers need the GUI libraries
    // and a command-line switch never loads those.
    std::unique_ptr<HostFacts> host;
    std::unique_ptr<SingleInstance> singleInstance;
    std::unique_ptr<ForegroundWindow> foreground;
    std::unique_ptr<ConsoleSession> session;
    std::unique_ptr<DesktopShell> shell;
    std::unique_ptr<InstallerTrust> trust;
    // Null where a tray icon can always be made at once.
    std::unique_ptr<NotificationArea> notificationArea;
};

// The implementation for the operating system this program was built for (library
// kelvaro_platform, Qt Core only). Needs no application object.
std::unique_ptr<Platform> createPlatform();

// Adds the desktop parts (library kelvaro_platform_desktop); call once a GUI application
// object exists.
void addDesktopParts(Platform &platform);
// Readies setup's environment before its application object exists, as pkexec starts it
// without a session: no session bus to be launched for it, no runtime folder to be made in
// the shared temporary folder. Where the system needs nothing, does nothing.
void prepareSetupProcess();

// Hands heap memory the program has freed back to the system, where its allocator keeps it
// otherwise (kelvaro_platform_desktop). Costs a walk over the heap: call it once the start has
// settled, not routinely.
void releaseFreedMemory();

// Adds only the desktop part the installer asks (the host facts): it makes nothing in the
// temporary folder, as the single-instance part would.
void addSetupParts(Platform &platform);
