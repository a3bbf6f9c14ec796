/*
 * Puts the question to the bus daemon through NameHasOwner, not to the name itself. An error reply
 * or a timeout reads as false, the same as a name without an owner.
 */
#include "sessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

bool sessionBusHasName(const QString &name, int timeoutMs)
{
    // Tested before sessionBus() is touched, since that call makes the connection.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    ask.setArguments({ name });
    const QDBusReply<bool> reply = bus.call(ask, QDBus::Block, timeoutMs);
    return reply.isValid() && reply.value();
}
