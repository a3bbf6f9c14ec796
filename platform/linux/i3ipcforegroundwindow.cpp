/*
 * Keeps the focused window's pid up to date over a Unix socket that speaks the i3 IPC protocol.
 * connectIpc reads the whole tree once, then subscribes to events, and from then on takeEvent
 * changes m_pid as messages arrive. Both the socket notifier and ownerPid drain the socket through
 * readEvents, so they share m_buffer, which may hold part of a message between calls. A failed
 * read leads to disconnectIpc, which resets this state, and ownerPid then tries one new
 * connection.
 */
#include "i3ipcforegroundwindow.h"

#include "unixsockets.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr int kMagicSize = 6;
// Fourteen bytes: the six of the magic, then a 4-byte payload length at offset 6 and a 4-byte type
// at offset 10.
constexpr int kHeaderSize = kMagicSize + 8;
// A tree of a few hundred windows is some hundred KiB; anything far larger is no compositor.
constexpr uint32_t kMaxPayload = 16u << 20;
constexpr int kConnectMs = 1000;

// A reply repeats the type of its request, while events have the top bit set, which is how
// awaitReply tells them apart.
enum : uint32_t {
    kSubscribe = 2,
    kGetTree = 4,
    kWorkspaceEvent = 0x80000000u,
    kWindowEvent = 0x80000003u,
};

// Length and type go out in the host's own byte order, as the protocol has it, so they are copied
// raw.
QByteArray message(uint32_t type, const QByteArray &payload)
{
    QByteArray bytes(kMagic, kMagicSize);
    const uint32_t length = uint32_t(payload.size());
    bytes.append(reinterpret_cast<const char *>(&length), 4);
    bytes.append(reinterpret_cast<const char *>(&type), 4);
    return bytes + payload;
}

// Takes one whole message off the front of buffer; false while it is incomplete. *bad is set
// for bytes that are no message at all.
bool takeMessage(QByteArray *buffer, uint32_t *type, QByteArray *payload, bool *bad)
{
    if (buffer->size() < kHeaderSize)
        return false;
    uint32_t length = 0;
    std::memcpy(&length, buffer->constData() + kMagicSize, 4);
    std::memcpy(type, buffer->constData() + kMagicSize + 4, 4);
    // Checked before the payload is waited for, so a wrong header ends the exchange at once
    // instead of letting the buffer grow towards the length it claims.
    if (std::memcmp(buffer->constData(), kMagic, kMagicSize) != 0 || length > kMaxPayload) {
        *bad = true;
        return false;
    }
    // A 5-byte payload needs 19 bytes; with fewer, the buffer stays untouched until more arrive.
    if (buffer->size() < kHeaderSize + qsizetype(length))
        return false;
    *payload = buffer->mid(kHeaderSize, length);
    buffer->remove(0, kHeaderSize + length);
    return true;
}

// Reads until one reply of the given type is whole; events before it are handed to onEvent.
bool awaitReply(int fd, uint32_t type, QByteArray *buffer, QByteArray *reply,
    const std::function<void(uint32_t, const QByteArray &)> &onEvent)
{
    const QDeadlineTimer deadline(kConnectMs);
    for (;;) {
        uint32_t got = 0;
        QByteArray payload;
        bool bad = false;
        // What follows the wanted reply stays in buffer, and the caller must carry it on, or
        // events would be lost.
        while (takeMessage(buffer, &got, &payload, &bad)) {
            if (got == type) {
                *reply = payload;
                return true;
            }
            if (got & 0x80000000u)
                onEvent(got, payload);
        }
        if (bad || !unixsocket::limitTo(fd, SO_RCVTIMEO, deadline))
            return false;
        char chunk[16384];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer->append(chunk, n);
    }
}

// Searches depth first, "nodes" before "floating_nodes". A focused node ends its own branch even
// when it has no pid, such as a focused empty workspace, which gives 0.
qint64 focusedIn(const QJsonObject &node)
{
    if (node.value(QLatin1String("focused")).toBool())
        return node.value(QLatin1String("pid")).toInteger();
    for (const char *children : { "nodes", "floating_nodes" }) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray()) {
            if (const qint64 pid = focusedIn(child.toObject()))
                return pid;
        }
    }
    return 0;
}

} // namespace

I3IpcForegroundWindow::I3IpcForegroundWindow(const QString &socketPath)
    : m_path(socketPath)
{
}

I3IpcForegroundWindow::~I3IpcForegroundWindow() { disconnectIpc(); }

qint64 I3IpcForegroundWindow::focusedPid(const QByteArray &json)
{
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const qint64 pid = focusedIn(root);
    return pid > 0 ? pid : 0;
}

qint64 I3IpcForegroundWindow::ownerPid()
{
    if (m_fd < 0 && !connectIpc())
        return 0;
    // Events the notifier has not reached yet count too.
    if (!readEvents()) {
        disconnectIpc();
        if (!connectIpc())
            return 0;
    }
    return m_pid;
}

bool I3IpcForegroundWindow::connectIpc()
{
    const QDeadlineTimer deadline(kConnectMs);
    unixsocket::Descriptor fd(unixsocket::connectTo(m_path, false, deadline));
    // The socket's path comes from the environment: a listener of another user is not asked.
    if (fd.get() < 0 || !unixsocket::peerIsUs(fd.get()))
        return false;
    QByteArray buffer;
    QByteArray reply;
    const auto ignore = [](uint32_t, const QByteArray &) {};
    if (!unixsocket::sendAll(fd.get(), message(kGetTree, QByteArray()), deadline)
        || !awaitReply(fd.get(), kGetTree, &buffer, &reply, ignore))
        return false;
    // If a later step fails, this value is not handed out: m_fd stays -1 and ownerPid returns 0.
    m_pid = focusedPid(reply);
    // Events from here on: a focus change after the tree was read arrives as one.
    if (!unixsocket::sendAll(fd.get(), message(kSubscribe, R"(["window","workspace"])"), deadline)
        || !awaitReply(fd.get(), kSubscribe, &buffer, &reply,
            [this](uint32_t type, const QByteArray &payload) { takeEvent(type, payload); })
        || !QJsonDocument::fromJson(reply).object().value(QLatin1String("success")).toBool())
        return false;
    // readEvents reads until EAGAIN, so the socket must not block from here on; the exchange above
    // relied on blocking reads.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    m_fd = fd.release();
    // Events that came with the subscribe reply wait here until the next readEvents, which parses
    // the buffer even if nothing new is received.
    m_buffer = buffer;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        if (!readEvents())
            disconnectIpc();
    });
    return true;
}

void I3IpcForegroundWindow::disconnectIpc()
{
    // The notifier goes before its descriptor is closed, since it must not watch a number the
    // system may hand out again.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_pid = 0;
}

bool I3IpcForegroundWindow::readEvents()
{
    if (m_fd < 0)
        return false;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_buffer.append(chunk, n);
            continue;
        }
        if (n == 0)
            return false;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        break;
    }
    uint32_t type = 0;
    QByteArray payload;
    bool bad = false;
    while (takeMessage(&m_buffer, &type, &payload, &bad))
        takeEvent(type, payload);
    return !bad;
}

void I3IpcForegroundWindow::takeEvent(uint32_t type, const QByteArray &payload)
{
    const QJsonObject event = QJsonDocument::fromJson(payload).object();
    const QString change = event.value(QLatin1String("change")).toString();
    if (type == kWindowEvent) {
        const QJsonObject container = event.value(QLatin1String("container")).toObject();
        // A container with pid 812 makes m_pid 812; a missing or negative pid makes it 0. Closing
        // a window that was not focused leaves the answer alone.
        if (change == QLatin1String("focus"))
            m_pid = qMax<qint64>(0, container.value(QLatin1String("pid")).toInteger());
        else if (change == QLatin1String("close")
            && container.value(QLatin1String("focused")).toBool())
            m_pid = 0;
    } else if (type == kWorkspaceEvent && change == QLatin1String("focus")) {
        // The workspace now shown: its focused window, or none on an empty one.
        m_pid = focusedIn(event.value(QLatin1String("current")).toObject());
    }
}
