#include "procprocesses.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// PF_KTHREAD in the flags field of /proc/PID/stat.
constexpr unsigned long long kernelThreadFlag = 0x00200000;

// Reads up to size - 1 bytes of a file below the /proc folder and ends them with a NUL; -1 when
// the file cannot be read (the process may have ended meanwhile). For a one-line file a read
// that ends in a newline is taken as the whole file, which spares the read that would only see
// its end.
ssize_t readAt(int dirFd, const char *name, char *buffer, size_t size, bool oneLine = false)
{
    const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t used = 0;
    bool failed = false;
    while (used < size - 1) {
        const ssize_t got = read(fd, buffer + used, size - 1 - used);
        if (got < 0 && errno == EINTR)
            continue;
        failed = got < 0;
        if (got <= 0)
            break;
        used += size_t(got);
        if (oneLine && buffer[used - 1] == '\n')
            break;
    }
    close(fd);
    if (failed)
        return -1;
    buffer[used] = '\0';
    return ssize_t(used);
}

bool parseNumber(const char *&p, long long *value)
{
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;
    unsigned long long n = 0;
    while (*p >= '0' && *p <= '9')
        n = n * 10 + unsigned(*p++ - '0');
    *value = negative ? -(long long)n : (long long)n;
    return true;
}

// The parent pid and flags (fields 4 and 9) of /proc/PID/stat. The name field may hold blanks
// and parentheses, so the fields are counted from the last ')'.
bool parseStat(const char *stat, long long *parentPid, unsigned long long *flags)
{
    const char *close = strrchr(stat, ')');
    if (!close)
        return false;
    const char *p = close + 1;
    while (*p == ' ')
        ++p;
    if (*p == '\0')
        return false;
    ++p; // the state letter
    long long fields[6]; // ppid, pgrp, session, tty_nr, tpgid, flags
    for (long long &field : fields) {
        if (!parseNumber(p, &field))
            return false;
    }
    *parentPid = fields[0];
    *flags = (unsigned long long)fields[5];
    return true;
}

QString baseName(const char *path, size_t length)
{
    const char *slash = static_cast<const char *>(memrchr(path, '/', length));
    const char *start = slash ? slash + 1 : path;
    return QFile::decodeName(QByteArray(start, int(path + length - start)));
}

bool isPid(const char *name, long long *pid)
{
    if (*name == '\0')
        return false;
    long long n = 0;
    for (const char *p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (*p - '0');
    }
    *pid = n;
    return true;
}

// "PID/name" in a buffer of its own; pids have at most 10 digits.
struct PidPath
{
    PidPath(const char *pid, const char *name) { snprintf(path, sizeof path, "%s/%s", pid, name); }
    char path[32];
};

// The loaders Wine and Proton run Windows programs with.
bool isWineLoader(const QString &name)
{
    return name == QLatin1String("wine64-preloader") || name == QLatin1String("wine-preloader")
        || name == QLatin1String("wine64") || name == QLatin1String("wine");
}

// The Windows program a Wine loader runs; empty when its command line names none.
QString wineProgram(int rootFd, const char *pid)
{
    char buffer[8192];
    const ssize_t length = readAt(rootFd, PidPath(pid, "cmdline").path, buffer, sizeof buffer);
    if (length <= 0)
        return QString();
    return ProcProcesses::windowsProgramName(QByteArray(buffer, int(length)));
}

// The program file name: basename of the exe link (for a Wine loader, the program it runs),
// else of argv[0], else comm.
QString programFile(int rootFd, const char *pid)
{
    char buffer[4096];
    const ssize_t length = readlinkat(rootFd, PidPath(pid, "exe").path, buffer, sizeof buffer);
    // A full buffer may hold a cut path, whose last part would be the wrong name.
    if (length > 0 && size_t(length) < sizeof buffer) {
        size_t size = size_t(length);
        // The kernel marks a program file replaced while it runs; its name stays the same.
        static constexpr char deleted[] = " (deleted)";
        constexpr size_t deletedSize = sizeof deleted - 1;
        if (size > deletedSize && memcmp(buffer + size - deletedSize, deleted, deletedSize) == 0)
            size -= deletedSize;
        const QString name = baseName(buffer, size);
        if (isWineLoader(name)) {
            const QString program = wineProgram(rootFd, pid);
            if (!program.isEmpty())
                return program;
        }
        return name;
    }
    const ssize_t cmdline = readAt(rootFd, PidPath(pid, "cmdline").path, buffer, sizeof buffer);
    if (cmdline > 0) {
        const size_t argv0 = strnlen(buffer, size_t(cmdline));
        // Without a NUL in the buffer argv[0] may be cut.
        if (argv0 > 0 && argv0 < size_t(cmdline))
            return baseName(buffer, argv0);
    }
    const ssize_t comm = readAt(rootFd, PidPath(pid, "comm").path, buffer, sizeof buffer);
    if (comm <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(comm))).trimmed();
}

// Whether a known process's name is read again at this check, age checks after its first:
// exec keeps the pid and the folder. The next check catches a launcher or shell that execs the
// program soon after it starts (and Wine writing the Windows command line over its own); later
// every 32nd check, at a phase from the pid so that the reads spread over the checks.
constexpr quint32 nameRereadEvery = 32;

bool nameDue(quint32 age, long long pid)
{
    return age == 1 || (age + quint64(pid)) % nameRereadEvery == 0;
}

} // namespace

QString ProcProcesses::windowsProgramName(const QByteArray &commandLine)
{
    const QList<QByteArray> arguments = commandLine.split('\0');
    for (const QByteArray &argument : arguments) {
        // ".exe" ends the argument, or a program path inside a whole command line: then a blank
        // or a closing quote follows it.
        for (qsizetype at = argument.toLower().indexOf(".exe"); at >= 0;
             at = argument.toLower().indexOf(".exe", at + 1)) {
            const qsizetype end = at + 4;
            if (end < argument.size() && argument[end] != ' ' && argument[end] != '"')
                continue;
            qsizetype start = end;
            while (start > 0 && argument[start - 1] != '\\' && argument[start - 1] != '/'
                && argument[start - 1] != '"')
                --start;
            // A command line's program path may hold blanks ("C:\Program Files\...") but the
            // file name starts after the last separator; ".exe" alone names nothing.
            if (end - start > 4)
                return QFile::decodeName(argument.mid(start, end - start));
        }
    }
    return QString();
}

ProcProcesses::ProcProcesses(const QString &procRoot)
    : m_root(procRoot)
{
}

bool ProcProcesses::snapshot(QList<ProcessInfo> *out) const
{
    out->clear();
    DIR *dir = opendir(QFile::encodeName(m_root).constData());
    if (!dir)
        return false;
    const int rootFd = dirfd(dir);
    bool ok = true;
    const quint32 check = ++m_check;
    qsizetype seen = 0;
    out->reserve(m_known.size());
    for (;;) {
        errno = 0;
        const dirent *entry = readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        long long pid = 0;
        if (!isPid(entry->d_name, &pid) || strlen(entry->d_name) > 10)
            continue;
        // Files are opened by "PID/name" below the one open folder: a check runs often, and an
        // open pid folder per process would cost two more system calls each. A process that
        // ended since the folder was read is simply not listed.
        const QPair<qint64, quint64> key(pid, quint64(entry->d_ino));
        // /proc gives inode 1 to a folder it could not set up: no key for that.
        const bool keyed = entry->d_ino > 1;
        const auto known = keyed ? m_known.find(key) : m_known.end();
        if (known != m_known.end()) {
            known->lastCheck = check;
            ++seen;
            if (known->parentPid <= 0)
                continue;
            if (nameDue(check - known->firstCheck, pid)) {
                const QString name = programFile(rootFd, entry->d_name);
                if (name.isEmpty()) {
                    // Ended meanwhile: a later process with this folder is read afresh.
                    m_known.erase(known);
                    --seen;
                    continue;
                }
                known->programFile = name;
            }
            out->append(ProcessInfo { pid, known->parentPid, known->programFile });
            continue;
        }
        char stat[1024];
        long long parent = 0;
        unsigned long long flags = 0;
        if (readAt(rootFd, PidPath(entry->d_name, "stat").path, stat, sizeof stat, true) <= 0
            || !parseStat(stat, &parent, &flags))
            continue;
        Known process;
        process.parentPid = parent > 0 && !(flags & kernelThreadFlag) ? parent : 0;
        process.firstCheck = check;
        process.lastCheck = check;
        if (process.parentPid > 0) {
            process.programFile = programFile(rootFd, entry->d_name);
            if (process.programFile.isEmpty())
                continue;
            out->append(ProcessInfo { pid, process.parentPid, process.programFile });
        }
        if (keyed) {
            m_known.insert(key, process);
            ++seen;
        }
    }
    closedir(dir);
    if (!ok) {
        out->clear();
        return false;
    }
    // The processes that ended; most checks have none to drop.
    if (seen < m_known.size())
        m_known.removeIf(
            [check](const decltype(m_known)::iterator &it) { return it->lastCheck != check; });
    return true;
}
