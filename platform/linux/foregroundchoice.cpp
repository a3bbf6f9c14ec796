/*
 * Picks how the foreground window is read by trying the clues in a fixed order, where the first
 * that fits wins. Its inputs come through the two callbacks, and choice starts as X11, which is
 * returned when nothing better is found.
 */
#include "foregroundchoice.h"

#include <QDir>
#include <QFile>

ForegroundChoice chooseForeground(const std::function<QByteArray(const char *)> &environment,
    const std::function<bool(const QString &)> &hasBusName)
{
    const auto socket = [&](const char *name) {
        const QString path = QFile::decodeName(environment(name));
        return QDir::isAbsolutePath(path) ? path : QString();
    };
    ForegroundChoice choice;
    if (const QString sway = socket("SWAYSOCK"); !sway.isEmpty()) {
        choice.kind = ForegroundChoice::Kind::I3Ipc;
        choice.socket = sway;
        return choice;
    }
    // On X11 (i3, Plasma's X11 session, every other window manager) the EWMH answer holds.
    if (environment("WAYLAND_DISPLAY").isEmpty())
        return choice;
    const QByteArray desktops = environment("XDG_CURRENT_DESKTOP");
    bool kde = false;
    // The variable is a colon-separated list: "ubuntu:KDE" splits into two names, and the second
    // matches.
    for (const QByteArray &desktop : desktops.split(':'))
        kde = kde || desktop.compare("KDE", Qt::CaseInsensitive) == 0;
    if (kde || (desktops.isEmpty() && hasBusName(QStringLiteral("org.kde.KWin")))) {
        choice.kind = ForegroundChoice::Kind::KWin;
        return choice;
    }
    if (const QString ipc = socket("I3SOCK"); !ipc.isEmpty()) {
        choice.kind = ForegroundChoice::Kind::I3Ipc;
        choice.socket = ipc;
    }
    return choice;
}
