/*
 * Answers three questions of an installer on Linux: whether another copy of the same setup runs,
 * whether it has root's rights, and whether a given program is running. The first is settled by a
 * lock file held for as long as the object lives, the second by the effective user id, the third
 * by a walk through the proc folder.
 */
#include "installerchecks.h"

#include "posixfoldertree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

LockFileInstallerLock::LockFileInstallerLock(const QString &root, const QString &lockFolder)
    : m_root(root)
    , m_lockFolder(lockFolder)
{
}

QString LockFileInstallerLock::lockFolderBelow(const QString &root)
{
    return (root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))
        + QLatin1String("run");
}

bool LockFileInstallerLock::acquire(const QString &setupTitle)
{
    if (m_lock)
        return true;
    // Only root writes there; an ordinary user's setup cannot tell and is refused later for
    // its rights.
    if (!PosixFolderTree(m_root).makeFolders(m_lockFolder, 0755))
        return true;
    // A title becomes a single file name: "Tool A/B" gives "Tool A_B.lock" and cannot point into
    // another folder.
    QString name = setupTitle;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    auto lock
        = std::make_unique<QLockFile>(QDir(m_lockFolder).filePath(name + QLatin1String(".lock")));
    // A lock left by an installer that died is taken over.
    lock->setStaleLockTime(0);
    // Nothing is waited for. With a stale time of 0 the age of a lock does not matter, so a
    // long-running installer keeps its own.
    if (lock->tryLock(0)) {
        // Made with the caller's umask: no one else may rewrite it.
        QFile::setPermissions(QDir(m_lockFolder).filePath(name + QLatin1String(".lock")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
        m_lock = std::move(lock);
        return true;
    }
    // Only a lock held by someone else gives false; a failure to create the file counts as no
    // rival.
    return lock->error() != QLockFile::LockFailedError;
}

bool EuidAdminRights::isAdministrator() const { return geteuid() == 0; }

ProcessApplicationPresence::ProcessApplicationPresence(const QString &procRoot)
    : m_procRoot(procRoot)
{
}

bool ProcessApplicationPresence::isRunning(const QString &, const QString &programFile) const
{
    if (!programFile.startsWith(QLatin1Char('/')))
        return false;
    const QByteArray path = QFile::encodeName(QDir::cleanPath(programFile));
    struct stat program;
    // Without the file on disk, only the comparison by path below is left.
    const bool present = ::stat(path.constData(), &program) == 0;
    // The kernel marks a program file deleted or replaced while it runs.
    const QByteArray replaced = path + " (deleted)";

    DIR *dir = ::opendir(QFile::encodeName(m_procRoot).constData());
    if (!dir)
        return false;
    const int procFd = ::dirfd(dir);
    const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
    bool running = false;
    while (const dirent *entry = ::readdir(dir)) {
        const char *pid = entry->d_name;
        // Only numeric names are processes; this drops ".", ".." and "self", and then our own pid.
        if (pid[0] < '1' || pid[0] > '9' || std::strspn(pid, "0123456789") != std::strlen(pid)
            || self == pid)
            continue;
        const QByteArray exe = QByteArray(pid) + "/exe";
        struct stat st;
        if (present && ::fstatat(procFd, exe.constData(), &st, 0) == 0
            && st.st_dev == program.st_dev && st.st_ino == program.st_ino) {
            running = true;
            break;
        }
        char target[4096];
        const ssize_t length = ::readlinkat(procFd, exe.constData(), target, sizeof target);
        // readlinkat adds no NUL and cuts silently, so a completely filled buffer may hold a cut
        // path and is not compared.
        if (length > 0 && size_t(length) < sizeof target) {
            const QByteArray link(target, int(length));
            if (link == path || link == replaced) {
                running = true;
                break;
            }
        }
    }
    ::closedir(dir);
    return running;
}
