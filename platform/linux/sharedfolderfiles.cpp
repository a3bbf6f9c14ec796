#include "sharedfolderfiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray readRegularFileStart(const QString &path, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    // Non-blocking, so a pipe without writer opens at once instead of stalling the caller; the
    // type is checked on the opened file, since the name may be swapped after any test of it.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(maxBytes);
        ssize_t length;
        do
            length = ::read(fd, bytes.data(), size_t(maxBytes));
        while (length < 0 && errno == EINTR);
        bytes.truncate(length > 0 ? int(length) : 0);
    }
    ::close(fd);
    return bytes;
}

SharedFileState readSharedFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat seen;
    if (::lstat(name.constData(), &seen) != 0)
        return errno == ENOENT ? SharedFileState::Missing : SharedFileState::Refused;
    if (S_ISDIR(seen.st_mode))
        return SharedFileState::Refused;
    // A hard link may name a private file of someone else's: it is no settings file either.
    if (!S_ISREG(seen.st_mode) || seen.st_nlink != 1)
        return SharedFileState::Foreign;
    if (seen.st_size > maxBytes)
        return SharedFileState::Refused;

    // Opened for writing as well only to learn whether this user may write it; the type and
    // size are checked again on what was opened, since the name may be swapped meanwhile.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    bool writable = true;
    int fd = ::open(name.constData(), O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY)) {
        writable = false;
        fd = ::open(name.constData(), O_RDONLY | flags);
    }
    if (fd < 0) {
        if (errno == ENOENT)
            return SharedFileState::Missing;
        return errno == ELOOP ? SharedFileState::Foreign : SharedFileState::Refused;
    }
    struct stat info;
    SharedFileState state = SharedFileState::Refused;
    if (::fstat(fd, &info) != 0)
        state = SharedFileState::Refused;
    else if (!S_ISREG(info.st_mode) || info.st_nlink != 1)
        state = S_ISDIR(info.st_mode) ? SharedFileState::Refused : SharedFileState::Foreign;
    else if (info.st_size <= maxBytes)
        state = writable ? SharedFileState::Writable : SharedFileState::ReadOnly;
    // One byte more than allowed tells a file that grew meanwhile from one that fits.
    qint64 done = 0;
    if (state != SharedFileState::Foreign && state != SharedFileState::Refused) {
        bytes->resize(maxBytes + 1);
        for (;;) {
            const ssize_t n = ::read(fd, bytes->data() + done, size_t(maxBytes + 1 - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                state = SharedFileState::Refused;
            if (n <= 0)
                break;
            done += n;
            if (done > maxBytes) {
                state = SharedFileState::Refused;
                break;
            }
        }
    }
    ::close(fd);
    bytes->resize(
        state == SharedFileState::Refused || state == SharedFileState::Foreign ? 0 : done);
    // The buffer was sized for the largest file allowed; callers keep what was read.
    bytes->squeeze();
    return state;
}

bool replaceFile(const QString &fresh, const QString &target)
{
    // rename(2) swaps the name atomically and acts on a link, not on what it points to.
    return ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData())
        == 0;
}

bool overwriteFile(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
        O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1
        && ::ftruncate(fd, 0) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    return ::close(fd) == 0 && ok;
}

QString privateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info;
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}
