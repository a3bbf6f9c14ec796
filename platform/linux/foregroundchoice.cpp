#include "foregroundchoice.h"

#include <QDir>
#include <QFile>

ForegroundChoice chooseForeground(const std::function<QByteArray(const char *)> &environment)
{
    const auto socket = [&](const char *name) {
        const QString path = QFile::decodeName(environment(name));
        return QDir::isAbsolutePath(path) ? path : QString();
    };
    ForegroundChoice choice;
    QString ipc = socket("SWAYSOCK");
    // i3 itself runs on X11, where the window manager's EWMH answer is the one to ask.
    if (ipc.isEmpty() && !environment("WAYLAND_DISPLAY").isEmpty())
        ipc = socket("I3SOCK");
    if (!ipc.isEmpty()) {
        choice.kind = ForegroundChoice::Kind::I3Ipc;
        choice.socket = ipc;
    }
    return choice;
}
