#include "localsocketinstance.h"

#include "unixsockets.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

namespace {

using namespace unixsocket;

const QByteArray restoreRequest = QByteArrayLiteral("KELVARO-RESTORE\n");
const QByteArray restoreAck = QByteArrayLiteral("KELVARO-OK\n");

constexpr int lockWaitMs = 3000;
constexpr int lockPollMs = 5;
constexpr int handOverMs = 1500;
constexpr int probeMs = 500;
constexpr int requestMs = 1000;
// How far a peer may read past the request: enough to see that it sent more.
constexpr int readSlack = 4;
constexpr int listenBacklog = 16;
// Keeps the socket path well inside the 108 bytes a socket address holds.
constexpr int maxSessionLength = 64;

enum class Entry { Absent, OurSocket, Other };

// lstat, so that a link never counts as the file it points to.
Entry entryAt(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? Entry::Absent : Entry::Other;
    return S_ISSOCK(st.st_mode) && st.st_uid == ::getuid() ? Entry::OurSocket : Entry::Other;
}

} // namespace

// An exclusive flock on a file beside the socket: the kernel drops it with its holder, so a
// start that was killed never blocks the next one.
class LocalSocketInstance::StartLock
{
public:
    explicit StartLock(int fd)
        : m_fd(fd)
    {
    }
    ~StartLock() { ::close(m_fd); }
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

private:
    int m_fd;
};

// The listening socket and the connections it accepted, served from the event loop.
class LocalSocketInstance::Listener : public QObject
{
public:
    Listener(int fd, const QString &file, std::function<void()> onRestoreRequest)
        : m_fd(fd)
        , m_file(file)
        , m_onRestoreRequest(std::move(onRestoreRequest))
        , m_notifier(fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    }
    ~Listener() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
        // As a closing Qt server does: a later start then finds no file to probe.
        if (!m_file.isEmpty())
            ::unlink(QFile::encodeName(m_file).constData());
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

private:
    class Peer;

    void acceptAll();
    void requested()
    {
        if (m_onRestoreRequest)
            m_onRestoreRequest();
    }

    int m_fd;
    QString m_file;
    std::function<void()> m_onRestoreRequest;
    QSocketNotifier m_notifier;
};

// One accepted connection: the request must arrive whole and exact within requestMs.
class LocalSocketInstance::Listener::Peer : public QObject
{
public:
    Peer(int fd, Listener *listener)
        : QObject(listener)
        , m_fd(fd)
        , m_notifier(fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { receive(); });
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { drop(); });
        m_timer.start(requestMs);
    }
    ~Peer() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

private:
    void drop()
    {
        m_notifier.setEnabled(false);
        m_timer.stop();
        deleteLater();
    }

    void receive()
    {
        char buffer[64];
        const qsizetype room = restoreRequest.size() + readSlack - m_received.size();
        const ssize_t n = ::recv(m_fd, buffer, size_t(room), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n <= 0) {
            // Gone before the request was complete.
            drop();
            return;
        }
        m_received.append(buffer, n);
        if (!restoreRequest.startsWith(m_received)) {
            drop();
            return;
        }
        if (m_received.size() < restoreRequest.size())
            return;
        // The acknowledgement fits the empty send buffer of a fresh connection.
        ::send(
            m_fd, restoreAck.constData(), size_t(restoreAck.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
        drop();
        auto *listener = static_cast<Listener *>(parent());
        QMetaObject::invokeMethod(
            listener, [listener] { listener->requested(); }, Qt::QueuedConnection);
    }

    int m_fd;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    QByteArray m_received;
};

void LocalSocketInstance::Listener::acceptAll()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // The socket file admits only us, but the superuser connects anyway; an abstract name
        // admits anyone.
        if (!peerIsUs(fd)) {
            ::close(fd);
            continue;
        }
        new Peer(fd, this);
    }
}

LocalSocketInstance::LocalSocketInstance()
    : LocalSocketInstance(defaultFolder(), socketName())
{
    if (m_folder.isEmpty()) {
        m_abstract = true;
        m_path = abstractServerName(socketName());
    }
}

LocalSocketInstance::LocalSocketInstance(AbstractName, const QString &name)
    : m_abstract(true)
    , m_path(abstractServerName(name))
{
}

LocalSocketInstance::LocalSocketInstance(const QString &folder, const QString &name)
    : m_folder(folder)
    , m_path(folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name)
{
}

LocalSocketInstance::~LocalSocketInstance() = default;

bool LocalSocketInstance::handOver()
{
    // Our own listener could not answer while this call blocks.
    if (m_server || !folderIsSafe())
        return false;
    // Delivery works without the lock; it only keeps the following become() in step.
    if (!m_lock)
        takeLock();
    if (!m_abstract && entryAt(m_path) != Entry::OurSocket)
        return false;

    const QDeadlineTimer deadline(handOverMs);
    const Descriptor socket(connectTo(m_path, m_abstract, deadline));
    // The file may be ours while the listener is not: ask the kernel who listens.
    if (socket.get() < 0 || !peerIsUs(socket.get())
        || !sendAll(socket.get(), restoreRequest, deadline))
        return false;
    QByteArray answer;
    while (answer.size() < restoreAck.size() && restoreAck.startsWith(answer)) {
        if (!limitTo(socket.get(), SO_RCVTIMEO, deadline))
            break;
        char buffer[32];
        const ssize_t n
            = ::recv(socket.get(), buffer, size_t(restoreAck.size() - answer.size()), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    if (answer != restoreAck)
        return false;
    m_lock.reset();
    return true;
}

bool LocalSocketInstance::become(std::function<void()> onRestoreRequest)
{
    if (!folderIsSafe())
        return false;
    if (!m_lock && !takeLock())
        return false;
    const std::unique_ptr<StartLock> lock = std::move(m_lock);

    switch (m_abstract ? Entry::Absent : entryAt(m_path)) {
    case Entry::Absent:
        break;
    case Entry::Other:
        // Not ours to remove; listening would replace it.
        return false;
    case Entry::OurSocket: {
        const Descriptor probe(connectTo(m_path, false, QDeadlineTimer(probeMs)));
        if (probe.get() >= 0)
            return false;
        if (errno == ECONNREFUSED) {
            // Nobody listens: left by an instance that was killed.
            if (::unlink(QFile::encodeName(m_path).constData()) != 0)
                return false;
        } else if (errno != ENOENT) {
            return false;
        }
        break;
    }
    }

    sockaddr_un address;
    socklen_t length;
    if (!socketAddress(QFile::encodeName(m_path), m_abstract, &address, &length))
        return false;
    Descriptor server(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // The socket file is made with the socket's own mode: only this user may connect. An
    // abstract name has no file to guard: the peer check is all there is.
    if (server.get() < 0 || (!m_abstract && ::fchmod(server.get(), S_IRUSR | S_IWUSR) != 0)
        || ::bind(server.get(), reinterpret_cast<const sockaddr *>(&address), length) != 0)
        return false;
    if (::listen(server.get(), listenBacklog) != 0) {
        if (!m_abstract)
            ::unlink(QFile::encodeName(m_path).constData());
        return false;
    }
    m_server = std::make_unique<Listener>(
        server.release(), m_abstract ? QString() : m_path, std::move(onRestoreRequest));
    return true;
}

bool LocalSocketInstance::folderIsSafe() const
{
    if (m_abstract)
        return true;
    if (m_folder.isEmpty())
        return false;
    struct stat st;
    return ::lstat(QFile::encodeName(m_folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool LocalSocketInstance::takeLock()
{
    // The file stays: removing it would let two starts lock two different files.
    const QByteArray name = QFile::encodeName(m_path + QLatin1String(".lock"));
    int fd = -1;
    const QDeadlineTimer deadline(lockWaitMs);
    Lock state;
    while ((state = m_abstract ? lockAbstractName(name, &fd) : lockFile(name, &fd)) == Lock::Busy
        && !deadline.hasExpired())
        QThread::msleep(lockPollMs);
    if (fd >= 0 && state != Lock::Taken)
        ::close(fd);
    if (state != Lock::Taken)
        return false;
    m_lock = std::make_unique<StartLock>(fd);
    return true;
}

QString LocalSocketInstance::defaultFolder()
{
    const uid_t uid = ::getuid();
    struct stat st;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == uid && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return QFile::decodeName(runtime);

    const QString folder = QDir::tempPath() + QLatin1String("/kelvaro-") + QString::number(uid);
    const QByteArray encoded = QFile::encodeName(folder);
    // An existing folder is judged like a new one: another user may have made it first.
    ::mkdir(encoded.constData(), 0700);
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid
        || (st.st_mode & 07777) != 0700)
        return QString();
    return folder;
}

QString LocalSocketInstance::abstractServerName(const QString &name)
{
    // Absolute: Qt would put a relative name below the temporary folder, which TMPDIR changes.
    // Only the superuser could make "/kelvaro", so a file Qt may look for there is never one.
    return QStringLiteral("/kelvaro/") + name;
}

QString LocalSocketInstance::socketName()
{
    return socketNameFor(
        ::getuid(), qEnvironmentVariable("XDG_SESSION_ID"), qEnvironmentVariable("DISPLAY"));
}

QString LocalSocketInstance::socketNameFor(
    unsigned uid, const QString &sessionId, const QString &display)
{
    QString session = !sessionId.isEmpty() ? sessionId
        : !display.isEmpty()               ? display
                                           : QStringLiteral("-");
    session.truncate(maxSessionLength);
    for (QChar &c : session) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')
            || (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
        if (!plain)
            c = QLatin1Char('_');
    }
    return QStringLiteral("Kelvaro-%1-%2").arg(uid).arg(session);
}
