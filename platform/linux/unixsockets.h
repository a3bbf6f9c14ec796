#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

// The AF_UNIX socket calls the single instance is made of: addresses, locks, and blocking
// exchanges bounded by a deadline.
namespace unixsocket {

// A socket descriptor that closes with its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The address of a socket file, or of a name in the abstract namespace (no terminating zero,
// as Qt's local sockets use it). False when the name is empty or too long.
bool socketAddress(const QByteArray &name, bool abstract, sockaddr_un *address, socklen_t *length);

// Whether the peer of a connected socket runs as this user.
bool peerIsUs(qintptr descriptor);

enum class Lock { Taken, Busy, Failed };
// An exclusive flock on the file at path, kept open in *fd.
Lock lockFile(const QByteArray &path, int *fd);
// The abstract name bound by a socket kept in *fd; the kernel frees it with its holder.
Lock lockAbstractName(const QByteArray &name, int *fd);

// Limits the next blocking call on fd to the time left; false once none is left.
bool limitTo(int fd, int option, const QDeadlineTimer &deadline);
// Connects a blocking socket to the listener at path; a listener whose queue is full counts as
// one that does not answer in time. Returns the socket, or -1 with errno set.
int connectTo(const QString &path, bool abstract, const QDeadlineTimer &deadline);
// Sends all of bytes before the deadline.
bool sendAll(int fd, const QByteArray &bytes, const QDeadlineTimer &deadline);

} // namespace unixsocket
