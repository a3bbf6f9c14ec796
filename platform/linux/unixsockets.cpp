/*
 * Builds AF_UNIX addresses and uses them to hold a name as a lock or to reach a listener. The lock
 * calls never wait and leave their descriptor with the caller, whatever the result. The exchanges
 * block, but set the socket's timeout anew from one deadline before each try, so retries share a
 * single time budget.
 */
#include "unixsockets.h"

#include <QFile>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace unixsocket {

bool socketAddress(const QByteArray &name, bool abstract, sockaddr_un *address, socklen_t *length)
{
    *address = {};
    address->sun_family = AF_UNIX;
    // The extra byte is the zero, last for a file and first for an abstract name; "abc" uses 4
    // bytes either way. Clearing the address beforehand supplies that zero.
    const size_t used = size_t(name.size()) + 1;
    if (name.isEmpty() || used > sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path + (abstract ? 1 : 0), name.constData(), size_t(name.size()));
    // A file's name ends with a zero; an abstract name is the leading zero and the bytes.
    *length = socklen_t(offsetof(sockaddr_un, sun_path) + used);
    return true;
}

bool peerIsUs(qintptr descriptor)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
        && cred.uid == ::getuid();
}

Lock lockFile(const QByteArray &path, int *fd)
{
    // A descriptor from an earlier call is used again, so a caller who got Busy can retry with the
    // same variable; it must start out negative.
    if (*fd < 0)
        *fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (*fd < 0)
        return Lock::Failed;
    if (::flock(*fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    // An interrupted try says nothing about the holder, so it counts as Busy, not as a failure.
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::Failed;
}

Lock lockAbstractName(const QByteArray &name, int *fd)
{
    sockaddr_un address;
    socklen_t length;
    if (!socketAddress(name, true, &address, &length))
        return Lock::Failed;
    if (*fd < 0)
        *fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*fd < 0)
        return Lock::Failed;
    // Binding alone claims the name; the socket never needs to listen.
    if (::bind(*fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
        return Lock::Taken;
    return errno == EADDRINUSE ? Lock::Busy : Lock::Failed;
}

bool limitTo(int fd, int option, const QDeadlineTimer &deadline)
{
    const qint64 ms = deadline.remainingTime();
    // A zero timeval would mean no limit at all, so a spent deadline must stop here. A
    // QDeadlineTimer that never expires reports -1 and is refused as well.
    if (ms <= 0)
        return false;
    timeval limit = {};
    // 2500 ms becomes 2 s and 500000 µs.
    limit.tv_sec = time_t(ms / 1000);
    limit.tv_usec = suseconds_t((ms % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) == 0;
}

int connectTo(const QString &path, bool abstract, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    socklen_t length;
    if (!socketAddress(QFile::encodeName(path), abstract, &address, &length)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return -1;
    for (;;) {
        // On Linux the send timeout bounds connect() too.
        if (!limitTo(socket.get(), SO_SNDTIMEO, deadline)) {
            errno = ETIMEDOUT;
            return -1;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return socket.release();
        if (errno != EINTR)
            return -1;
    }
}

bool sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline)
{
    for (qsizetype done = 0; done < bytes.size();) {
        if (!limitTo(fd, SO_SNDTIMEO, deadline))
            return false;
        const ssize_t n
            = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        // The next round takes a new limit from the time left before sending the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace unixsocket
