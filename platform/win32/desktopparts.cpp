/*
 * Adds Windows implementations to an existing Platform, in one of two selections: the desktop
 * program gets six parts, while setup gets only the host facts. Both assign the host part, so
 * calling one after the other replaces that object.
 */
#include "platform.h"

#include "winconsolesession.h"
#include "windesktopshell.h"
#include "winforegroundwindow.h"
#include "winhostfacts.h"
#include "wininstallertrust.h"
#include "winsingleinstance.h"

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<WinHostFacts>();
    platform.singleInstance = std::make_unique<WinSingleInstance>();
    platform.foreground = std::make_unique<WinForegroundWindow>();
    platform.session = std::make_unique<WinConsoleSession>();
    platform.shell = std::make_unique<WinDesktopShell>();
    platform.trust = std::make_unique<WinInstallerTrust>();
}

void addSetupParts(Platform &platform) { platform.host = std::make_unique<WinHostFacts>(); }

// The Windows heap returns freed pages by itself.
void releaseFreedMemory() { }
