#include "xdgdesktopshell.h"

#include "watchedspawn.h"
#include "xdgapplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

namespace {

// PATH's absolute folders: a relative one would make what runs depend on the current folder.
QStringList absolutePathFolders()
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    return folders;
}

bool isDownloadName(const char *name, const QByteArray &prefix)
{
    if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    const char *rest = name + prefix.size();
    for (int i = 0; i < 6; ++i) {
        const char c = rest[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return rest[6] == '\0';
}

// Empties and removes the folder name below parent if it is still the one seen as expected and
// holds nothing but files and links.
bool removeDownloadFolder(int parent, const char *name, const struct stat &expected)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_dev != expected.st_dev || st.st_ino != expected.st_ino) {
        ::close(fd);
        return false;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    QList<QByteArray> entries;
    bool plain = true;
    while (const dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat child;
        if (::fstatat(fd, entry->d_name, &child, AT_SYMLINK_NOFOLLOW) != 0
            || !(S_ISREG(child.st_mode) || S_ISLNK(child.st_mode))) {
            plain = false;
            break;
        }
        entries << QByteArray(entry->d_name);
    }
    bool removed = plain;
    for (const QByteArray &entry : std::as_const(entries)) {
        if (removed && ::unlinkat(fd, entry.constData(), 0) != 0)
            removed = false;
    }
    ::closedir(dir);
    return removed && ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

// The program in an absolute PATH folder, or empty.
QString findOnPath(const QString &program)
{
    const QStringList folders = absolutePathFolders();
    // findExecutable searches the whole PATH when given no folders.
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(program, folders);
}

} // namespace

XdgDesktopShell::XdgDesktopShell(const QString &elevation, bool (*administrator)())
    : m_elevation(elevation)
    , m_administrator(administrator)
{
}

bool XdgDesktopShell::effectiveUserIsRoot() { return geteuid() == 0; }

bool XdgDesktopShell::openDocument(const QString &path, std::function<void()> failedLater)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    if (!hasApplicationFor(QMimeDatabase().mimeTypeForFile(file).name()))
        return false;
    // Not QDesktopServices: it looks the opener up through every PATH entry, relative ones too.
    const QString opener = findOnPath(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    const QStringList arguments { file.absoluteFilePath() };
    // On a desktop without a handler of its own, xdg-open waits for the viewer and passes on
    // its exit code; a viewer closed normally ends with 0.
    const auto finished = [failedLater = std::move(failedLater)](int exitCode) {
        if (exitCode != 0 && failedLater)
            failedLater();
    };
    return spawnWatched(opener, arguments, finished) || QProcess::startDetached(opener, arguments);
}

bool XdgDesktopShell::powerOptionsCommand(QString *program, QStringList *arguments) const
{
    struct Candidate
    {
        const char *program;
        const char *argument; // null: none
    };
    static const Candidate candidates[] = {
        { "gnome-control-center", "power" },
        { "systemsettings", "kcm_powerdevilprofilesconfig" },
        { "xfce4-power-manager-settings", nullptr },
    };
    for (const Candidate &candidate : candidates) {
        const QString found = findOnPath(QLatin1String(candidate.program));
        if (found.isEmpty())
            continue;
        *program = found;
        *arguments = candidate.argument ? QStringList { QLatin1String(candidate.argument) }
                                        : QStringList();
        return true;
    }
    return false;
}

bool XdgDesktopShell::startInstaller(const QString &path)
{
    QFile file(path);
    if (!file.exists()
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo elevation(m_elevation);
    if (m_administrator() || !elevation.isFile() || !elevation.isExecutable())
        return QProcess::startDetached(path, {}, folder);
    // pkexec hands the program a fresh environment: the installer's window needs the display
    // it was asked from, and env is a program the user is shown and polkit knows.
    QStringList arguments;
    const QFileInfo env(QStringLiteral("/usr/bin/env"));
    for (const char *name : { "DISPLAY", "XAUTHORITY" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty() && env.isFile() && env.isExecutable())
            arguments << QLatin1String(name) + u'=' + value;
    }
    if (!arguments.isEmpty())
        arguments.prepend(env.filePath());
    arguments << path;
    return QProcess::startDetached(m_elevation, arguments, folder);
}

int XdgDesktopShell::removeOldDownloads(
    const QString &folder, const QString &prefix, qint64 minAgeSecs)
{
    const QByteArray encodedPrefix = QFile::encodeName(prefix);
    if (encodedPrefix.isEmpty() || encodedPrefix.contains('/'))
        return 0;
    const int fd
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    const uid_t uid = ::getuid();
    const time_t now = std::time(nullptr);
    QList<QPair<QByteArray, struct stat>> found;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isDownloadName(entry->d_name, encodedPrefix))
            continue;
        struct stat st;
        // Another user's folder of that name, or one this user opened to others, is not ours.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != uid || (st.st_mode & 077) != 0 || now - st.st_mtime < minAgeSecs)
            continue;
        found.append({ QByteArray(entry->d_name), st });
    }
    int removed = 0;
    for (const auto &[name, st] : std::as_const(found)) {
        if (removeDownloadFolder(fd, name.constData(), st))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}
