#pragma once

#include "desktopshell.h"

// The freedesktop desktop: documents open through the desktop's opener (xdg-open), the power
// settings are the desktop's own settings program, an installer starts through pkexec.
class XdgDesktopShell : public DesktopShell
{
public:
    // elevation: the program that runs another one as administrator after asking the user;
    // administrator: whether this process already is one (effective user id 0).
    explicit XdgDesktopShell(const QString &elevation = QStringLiteral("/usr/bin/pkexec"),
        bool (*administrator)() = &effectiveUserIsRoot);

    static bool effectiveUserIsRoot();

    // The opener itself reports nothing back, and asking it about a missing file or a type
    // nobody handles still "succeeds": those are answered here, from the desktop entries.
    // xdg-open counts only in an absolute folder of PATH; false without one. It still fails
    // when the desktop's own tools are missing or the associated program cannot run: its exit
    // code says so.
    bool openDocument(const QString &path, std::function<void()> failedLater) override;
    // The first of GNOME's, KDE's and Xfce's power settings programs found in an absolute
    // folder of PATH.
    bool powerOptionsCommand(QString *program, QStringList *arguments) const override;
    bool powerOptionsAreWindows() const override { return false; }
    // Makes the file executable by its owner alone and starts it detached in its folder:
    // directly for the administrator, else through the elevation program with the display
    // handed on, or directly when there is none (the installer then refuses by itself).
    bool startInstaller(const QString &path) override;
    // Works through directory handles: a name swapped meanwhile is never followed.
    int removeOldDownloads(
        const QString &folder, const QString &prefix, qint64 minAgeSecs) override;

private:
    QString m_elevation;
    bool (*m_administrator)();
};
