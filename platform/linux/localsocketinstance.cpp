#include "localsocketinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray restoreRequest = QByteArrayLiteral("KELVARO-RESTORE\n");
const QByteArray restoreAck = QByteArrayLiteral("KELVARO-OK\n");

constexpr int lockWaitMs = 3000;
constexpr int lockPollMs = 5;
constexpr int handOverMs = 1500;
constexpr int probeMs = 500;
constexpr int requestMs = 1000;
// How far a peer may read past the request: enough to see that it sent more.
constexpr int readSlack = 4;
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

bool peerIsUs(qintptr descriptor)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0
        && cred.uid == ::getuid();
}

int remaining(const QDeadlineTimer &deadline) { return int(deadline.remainingTime()); }

enum class Lock { Taken, Busy, Failed };

// An exclusive flock on the file at path, kept open in *fd.
Lock lockFile(const QByteArray &path, int *fd)
{
    if (*fd < 0)
        *fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (*fd < 0)
        return Lock::Failed;
    if (::flock(*fd, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    return errno == EWOULDBLOCK || errno == EINTR ? Lock::Busy : Lock::Failed;
}

// The abstract name bound by a socket kept in *fd; the kernel frees it with its holder.
Lock lockAbstractName(const QByteArray &name, int *fd)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) + 1 > sizeof address.sun_path)
        return Lock::Failed;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (*fd < 0)
        *fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (*fd < 0)
        return Lock::Failed;
    if (::bind(*fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
        return Lock::Taken;
    return errno == EADDRINUSE ? Lock::Busy : Lock::Failed;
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
    // Our own server could not answer while this call blocks.
    if (m_server || !folderIsSafe())
        return false;
    // Delivery works without the lock; it only keeps the following become() in step.
    if (!m_lock)
        takeLock();
    if (!m_abstract && entryAt(m_path) != Entry::OurSocket)
        return false;

    const QDeadlineTimer deadline(handOverMs);
    QLocalSocket socket;
    if (m_abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(m_path);
    // The file may be ours while the listener is not: ask the kernel who listens.
    if (!socket.waitForConnected(remaining(deadline)) || !peerIsUs(socket.socketDescriptor()))
        return false;
    socket.write(restoreRequest);
    socket.flush();
    QByteArray answer;
    while (answer.size() < restoreAck.size() && restoreAck.startsWith(answer)) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(remaining(deadline)))
            break;
        answer += socket.read(restoreAck.size() - answer.size());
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
        QLocalSocket probe;
        probe.connectToServer(m_path);
        if (probe.waitForConnected(probeMs))
            return false;
        if (probe.error() == QLocalSocket::ConnectionRefusedError) {
            // Nobody listens: left by an instance that was killed.
            if (::unlink(QFile::encodeName(m_path).constData()) != 0)
                return false;
        } else if (probe.error() != QLocalSocket::ServerNotFoundError) {
            return false;
        }
        break;
    }
    }

    auto server = std::make_unique<QLocalServer>();
    // An abstract name has no file to guard: the peer check below is all there is.
    server->setSocketOptions(
        m_abstract ? QLocalServer::AbstractNamespaceOption : QLocalServer::UserAccessOption);
    if (!server->listen(m_path))
        return false;
    QLocalServer *raw = server.get();
    QObject::connect(raw, &QLocalServer::newConnection, raw, [this, raw] {
        while (QLocalSocket *socket = raw->nextPendingConnection())
            accept(socket);
    });
    m_onRestoreRequest = std::move(onRestoreRequest);
    m_server = std::move(server);
    return true;
}

void LocalSocketInstance::accept(QLocalSocket *socket)
{
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    // The socket file admits only us, but the superuser connects anyway; an abstract name
    // admits anyone.
    if (!peerIsUs(socket->socketDescriptor())) {
        drop();
        return;
    }
    socket->setReadBufferSize(restoreRequest.size() + readSlack);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, drop);
    timer->start(requestMs);

    auto received = std::make_shared<QByteArray>();
    QObject::connect(
        socket, &QLocalSocket::readyRead, socket, [this, socket, timer, received, drop] {
            if (!timer->isActive())
                return;
            *received += socket->read(restoreRequest.size() + readSlack - received->size());
            if (!restoreRequest.startsWith(*received)) {
                timer->stop();
                drop();
                return;
            }
            if (received->size() < restoreRequest.size())
                return;
            timer->stop();
            socket->write(restoreAck);
            // Closes once the acknowledgement is written.
            socket->disconnectFromServer();
            QMetaObject::invokeMethod(
                m_server.get(),
                [this] {
                    if (m_onRestoreRequest)
                        m_onRestoreRequest();
                },
                Qt::QueuedConnection);
        });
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
