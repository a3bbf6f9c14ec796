#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the desktop opens for the user: documents with their associated programs, the
// system's power settings, and a downloaded installer.
class DesktopShell
{
public:
    virtual ~DesktopShell() = default;
    // Opens the document with the program the system associates with its type. False when the
    // file is missing, no program is associated with it, or the system refuses to start one.
    // failedLater runs from the event loop when the opener, once started, reports that it
    // could not open the document after all.
    virtual bool openDocument(const QString &path, std::function<void()> failedLater) = 0;
    // The program that shows the system's power settings, with its arguments; false, and both
    // untouched, when the system has none.
    virtual bool powerOptionsCommand(QString *program, QStringList *arguments) const = 0;
    // Whether those power settings are Windows' Power Options, which messages name as such;
    // false for a desktop's own settings program.
    virtual bool powerOptionsAreWindows() const = 0;
    // Starts a verified installer, detached and with administrator rights, without waiting
    // for it. False when it did not start.
    virtual bool startInstaller(const QString &path) = 0;
    // Removes the folders earlier downloads left in folder: real folders of this user named
    // prefix plus six letters or digits, closed to others, holding only files, and unchanged
    // for minAgeSecs; links are never followed. Returns how many it removed (none on failure).
    virtual int removeOldDownloads(const QString &folder, const QString &prefix, qint64 minAgeSecs)
        = 0;
};
