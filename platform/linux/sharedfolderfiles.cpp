#include "sharedfolderfiles.h"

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
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    return ::close(fd) == 0 && ok;
}
