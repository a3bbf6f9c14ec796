/*
 * Fills a Platform with its Linux implementations. addDesktopParts sets the parts for a desktop
 * session, picking the foreground window reader from the environment and the session bus, while
 * addSetupParts sets the host alone.
 */
#include "platform.h"

#include "ewmhforegroundwindow.h"
#include "foregroundchoice.h"
#include "i3ipcforegroundwindow.h"
#include "kwinforegroundwindow.h"
#include "linuxhostfacts.h"
#include "localsocketinstance.h"
#include "logindconsolesession.h"
#include "opensslinstallertrust.h"
#include "sessionbus.h"
#include "statusnotifierarea.h"
#include "xdgdesktopshell.h"

#include <QGuiApplication>

#include <malloc.h>

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<LinuxHostFacts>();
    platform.singleInstance = std::make_unique<LocalSocketInstance>();
    // The two lambdas are the choice's only view of the session, so chooseForeground itself
    // touches neither the environment nor the bus.
    const ForegroundChoice foreground
        = chooseForeground([](const char *name) { return qgetenv(name); },
            [](const QString &name) { return sessionBusHasName(name); });
    switch (foreground.kind) {
    case ForegroundChoice::Kind::I3Ipc:
        platform.foreground = std::make_unique<I3IpcForegroundWindow>(foreground.socket);
        break;
    case ForegroundChoice::Kind::KWin:
        platform.foreground = std::make_unique<KWinForegroundWindow>();
        break;
    case ForegroundChoice::Kind::X11:
        platform.foreground = std::make_unique<EwmhForegroundWindow>();
        break;
    }
    platform.session = std::make_unique<LogindConsoleSession>();
    platform.shell = std::make_unique<XdgDesktopShell>();
    platform.trust = std::make_unique<OpenSslInstallerTrust>();
    // The flag is false on Qt's Wayland platforms, such as "wayland-egl", and true on others, such
    // as "xcb".
    platform.notificationArea = std::make_unique<StatusNotifierArea>(
        !QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
}

void addSetupParts(Platform &platform) { platform.host = std::make_unique<LinuxHostFacts>(); }

// glibc keeps freed heap in its arenas; only the top of the main heap goes back by itself.
void releaseFreedMemory() { ::malloc_trim(0); }
