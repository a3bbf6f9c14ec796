/*
 * Connects the desktop program to the Windows shell: it opens documents, names the power settings
 * command, starts a signed installer and clears out old download folders. The first three are thin
 * calls into the core, while the clean-up does its own matching and deleting through Qt.
 */
#include "windesktopshell.h"

#include "installerstart.h"
#include "shellfolders.h"
#include "shellopen.h"
#include "specialfolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

// ShellExecute answers only once the associated program has started or failed: nothing is
// reported later.
bool WinDesktopShell::openDocument(const QString &path, std::function<void()>)
{
    return wincore::shellOpen(path.toStdWString());
}

bool WinDesktopShell::powerOptionsCommand(QString *program, QStringList *arguments) const
{
    // The file names are appended without a separator, so this relies on the core's path ending in
    // one.
    const QString system = QString::fromStdWString(wincore::folderPath(Csidl::System));
    *program = system + QStringLiteral("control.exe");
    *arguments = QStringList { system + QStringLiteral("powercfg.cpl") };
    return true;
}

bool WinDesktopShell::startInstaller(const QString &path)
{
    return wincore::verifyAndStartInstaller(
        path.toStdWString(), QStringLiteral(KELVARO_INSTALLER_PUBLISHER).toStdWString());
}

int WinDesktopShell::removeOldDownloads(
    const QString &folder, const QString &prefix, qint64 minAgeSecs)
{
    // The prefix is escaped and the whole name must match: with prefix "dl-", "dl-a1B2c3"
    // qualifies but "dl-a1B2c3x" does not.
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QLatin1String("[A-Za-z0-9]{6}")));
    // Folders changed after this moment are kept; a minAgeSecs of 3600 spares those touched within
    // the last hour, which may still be in use.
    const QDateTime latest = QDateTime::currentDateTimeUtc().addSecs(-minAgeSecs);
    int removed = 0;
    const QFileInfoList candidates = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &candidate : candidates) {
        // The name alone is not enough: links and junctions are passed over so that nothing behind
        // them is deleted.
        if (!name.match(candidate.fileName()).hasMatch() || candidate.isSymLink()
            || candidate.isJunction() || !candidate.isDir()
            || candidate.lastModified().toUTC() > latest)
            continue;
        const QFileInfoList entries = QDir(candidate.filePath())
                                          .entryInfoList(QDir::AllEntries | QDir::Hidden
                                              | QDir::System | QDir::NoDotAndDotDot);
        // A link counts as plain because removing it leaves its target alone. One real subfolder
        // or junction keeps the entire candidate, as the deletion below does not descend.
        const bool plain = std::all_of(entries.cbegin(), entries.cend(),
            [](const QFileInfo &entry) { return entry.isSymLink() || !entry.isDir(); });
        if (!plain)
            continue;
        bool ok = true;
        // The removal stands left of &&, so the remaining entries are still tried after one fails.
        for (const QFileInfo &entry : std::as_const(entries))
            ok = QFile::remove(entry.filePath()) && ok;
        // rmdir takes only an empty folder, so a file added since the listing keeps it, and it is
        // not counted.
        if (ok && QDir(folder).rmdir(candidate.fileName()))
            ++removed;
    }
    return removed;
}
