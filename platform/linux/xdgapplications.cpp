/*
 * Finds out whether a MIME type has an application by scanning desktop entries on disk. The data
 * folders are listed in order of precedence, and the scan keeps that order, so the first file with
 * a given id decides for that id. Nothing is cached: each query reads the environment and the
 * folders again, and stops at the first match.
 */
#include "xdgapplications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMimeDatabase>
#include <QSet>

namespace {

QStringList dataFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset variable gives an empty string, which is not absolute either, so both cases take
    // the default.
    folders << (QDir::isAbsolutePath(home) ? home
                                           : QDir::homePath() + QLatin1String("/.local/share"));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            folders << dir;
    }
    return folders;
}

// What a desktop entry says about itself; only its main group counts.
struct DesktopEntry
{
    bool application = false;
    bool hidden = false;
    QStringList mimeTypes;
};

DesktopEntry readEntry(const QString &path)
{
    DesktopEntry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    // False until the main group's header is met, so keys above it or in other groups are skipped.
    bool mainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            mainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Zero is an empty key and -1 a line without '='; both are passed over.
        const qsizetype equals = line.indexOf(u'=');
        if (!mainGroup || line.startsWith(u'#') || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Type"))
            entry.application = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden"))
            entry.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(u';', Qt::SkipEmptyParts);
    }
    return entry;
}

} // namespace

QStringList applicationFolders()
{
    QStringList folders;
    // cleanPath drops a trailing slash, so exactly one is added; hasApplicationFor relies on it
    // when it cuts the folder off a path.
    for (const QString &folder : dataFolders())
        folders << QDir::cleanPath(folder + QLatin1String("/applications")) + u'/';
    return folders;
}

bool hasApplicationFor(const QString &mimeType)
{
    // The name as given stays in the list even if the MIME database doesn't know it; if it is an
    // alias, the canonical name joins it.
    QStringList names { mimeType };
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid())
        names << type.name() << type.aliases();

    QSet<QString> seen;
    for (const QString &folder : applicationFolders()) {
        QDirIterator it(
            folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Below /usr/share/applications/, the file kde/viewer.desktop gets the id
            // kde-viewer.desktop.
            const QString path = it.next();
            // The desktop-file id: the path below the folder with '-' for '/'.
            const QString id = path.mid(folder.size()).replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // Recorded before the entry is judged, so one that is hidden, unreadable or no
            // application still masks its namesakes in later folders.
            seen.insert(id);
            const DesktopEntry entry = readEntry(path);
            if (!entry.application || entry.hidden)
                continue;
            for (const QString &declared : entry.mimeTypes) {
                if (names.contains(declared.trimmed(), Qt::CaseInsensitive))
                    return true;
            }
        }
    }
    return false;
}
