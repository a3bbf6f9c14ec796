#pragma once

#include "desktopshell.h"

// Records the documents and installers it is asked to open and answers as the test says.
class FakeDesktopShell : public DesktopShell
{
public:
    bool opens = true;
    QStringList opened;
    // Empty: the system has no power settings program.
    QString powerProgram;
    QStringList powerArguments;
    bool windowsPowerOptions = true;
    bool startsInstaller = true;
    QStringList installers;

    // Called for a document once the opener has reported its failure.
    std::function<void()> openFailed;
    bool openDocument(const QString &path, std::function<void()> failedLater) override
    {
        opened << path;
        openFailed = std::move(failedLater);
        return opens;
    }
    bool powerOptionsCommand(QString *program, QStringList *arguments) const override
    {
        if (powerProgram.isEmpty())
            return false;
        *program = powerProgram;
        *arguments = powerArguments;
        return true;
    }
    bool powerOptionsAreWindows() const override { return windowsPowerOptions; }
    bool startInstaller(const QString &path) override
    {
        installers << path;
        return startsInstaller;
    }
    // "folder|prefix|age" per call.
    QStringList cleared;
    int removeOldDownloads(const QString &folder, const QString &prefix, qint64 minAgeSecs) override
    {
        cleared << folder + u'|' + prefix + u'|' + QString::number(minAgeSecs);
        return 0;
    }
};
