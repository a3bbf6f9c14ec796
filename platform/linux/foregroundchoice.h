#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Which way the foreground window is asked on this desktop, from the session's environment.
struct ForegroundChoice
{
    enum class Kind { X11, I3Ipc, KWin };
    Kind kind = Kind::X11;
    QString socket; // I3Ipc: the compositor's IPC socket
};

// Sway's IPC socket (SWAYSOCK); on a Wayland session KWin when the desktop is KDE's (or, when
// the session names no desktop, when org.kde.KWin is on the session bus), else another
// compositor's i3-compatible socket (I3SOCK); X11 otherwise, which also covers X programs
// under XWayland. Relative socket paths count as unset. hasBusName is asked only when needed.
ForegroundChoice chooseForeground(const std::function<QByteArray(const char *)> &environment,
    const std::function<bool(const QString &)> &hasBusName);
