#include "platform.h"

#include "ewmhforegroundwindow.h"
#include "linuxhostfacts.h"
#include "localsocketinstance.h"
#include "logindconsolesession.h"
#include "opensslinstallertrust.h"
#include "xdgdesktopshell.h"

#include <malloc.h>

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<LinuxHostFacts>();
    platform.singleInstance = std::make_unique<LocalSocketInstance>();
    platform.foreground = std::make_unique<EwmhForegroundWindow>();
    platform.session = std::make_unique<LogindConsoleSession>();
    platform.shell = std::make_unique<XdgDesktopShell>();
    platform.trust = std::make_unique<OpenSslInstallerTrust>();
}

void addSetupParts(Platform &platform) { platform.host = std::make_unique<LinuxHostFacts>(); }

// glibc keeps freed heap in its arenas; only the top of the main heap goes back by itself.
void releaseFreedMemory() { ::malloc_trim(0); }
