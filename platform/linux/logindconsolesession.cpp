#include "logindconsolesession.h"

#include "systembus.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");

} // namespace

LogindConsoleSession::LogindConsoleSession(qint64 pid, int timeoutMs)
    : m_pid(quint32(pid))
    , m_timeoutMs(timeoutMs)
{
}

LogindConsoleSession::LogindConsoleSession(const QDBusConnection &bus, qint64 pid, int timeoutMs)
    : m_bus(bus)
    , m_pid(quint32(pid))
    , m_timeoutMs(timeoutMs)
{
}

ConsoleSession::State LogindConsoleSession::state()
{
    if (!m_bus) {
        if (!SystemBus::connectWithin(m_timeoutMs))
            return State::Unknown;
        m_bus = QDBusConnection::systemBus();
    }
    if (!m_bus->isConnected())
        return State::Unknown;
    if (m_sessionPath.isEmpty()) {
        QDBusMessage lookup = QDBusMessage::createMethodCall(kService,
            QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
        lookup << m_pid;
        const QDBusMessage reply = m_bus->call(lookup, QDBus::Block, m_timeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
            return State::Unknown;
        const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        if (path.isEmpty())
            return State::Unknown;
        m_sessionPath = path;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kService, m_sessionPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("Active");
    const QDBusMessage reply = m_bus->call(get, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return State::Unknown;
    const QVariant active = reply.arguments().constFirst().value<QDBusVariant>().variant();
    if (active.typeId() != QMetaType::Bool)
        return State::Unknown;
    return active.toBool() ? State::Active : State::Inactive;
}
