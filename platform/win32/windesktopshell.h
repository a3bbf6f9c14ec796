#pragma once

#include "desktopshell.h"

// The Windows shell: documents through their file association, the power settings in the
// control panel.
class WinDesktopShell : public DesktopShell
{
public:
    bool openDocument(const QString &path, std::function<void()> failedLater) override;
    // control.exe with powercfg.cpl, both in the system folder; bare names when Windows does
    // not give that folder. Always true.
    bool powerOptionsCommand(QString *program, QStringList *arguments) const override;
    bool powerOptionsAreWindows() const override { return true; }
    // Checks the signature once more while holding the file against writers, and starts it
    // through the shell (its manifest asks for administrator rights).
    bool startInstaller(const QString &path) override;
    // The temporary folder is the user's own: the owner is not asked; links and junctions are
    // never entered.
    int removeOldDownloads(
        const QString &folder, const QString &prefix, qint64 minAgeSecs) override;
};
