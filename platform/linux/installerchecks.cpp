#include "installerchecks.h"

#include "processlist.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include <unistd.h>

LockFileInstallerLock::LockFileInstallerLock(const QString &lockFolder)
    : m_lockFolder(lockFolder)
{
}

bool LockFileInstallerLock::acquire(const QString &setupTitle)
{
    if (m_lock)
        return true;
    QString name = setupTitle;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    auto lock
        = std::make_unique<QLockFile>(QDir(m_lockFolder).filePath(name + QLatin1String(".lock")));
    // A lock left by an installer that died is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    return lock->error() != QLockFile::LockFailedError;
}

bool EuidAdminRights::isAdministrator() const { return geteuid() == 0; }

ProcessApplicationPresence::ProcessApplicationPresence(const ProcessList &processes)
    : m_processes(processes)
{
}

bool ProcessApplicationPresence::isRunning(const QString &, const QString &programFile) const
{
    const qint64 self = QCoreApplication::applicationPid();
    QList<ProcessInfo> processes;
    // A list that cannot be taken finds nothing, as an empty one.
    m_processes.snapshot(&processes);
    return std::any_of(processes.cbegin(), processes.cend(),
        [&](const ProcessInfo &p) { return p.pid != self && p.programFile == programFile; });
}
