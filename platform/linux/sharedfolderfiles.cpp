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
