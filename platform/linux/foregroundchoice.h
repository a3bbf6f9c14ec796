#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Which way the foreground window is asked on this desktop, from the session's environment.
struct ForegroundChoice
{
    enum class Kind { X11, I3Ipc };
    Kind kind = Kind::X11;
    QString socket; // I3Ipc: the compositor's IPC socket
};

// Sway's IPC socket (SWAYSOCK), or on a Wayland session another compositor's i3-compatible one
// (I3SOCK); X11 otherwise, which also covers X programs under XWayland. Relative paths count
// as unset.
ForegroundChoice chooseForeground(const std::function<QByteArray(const char *)> &environment);
