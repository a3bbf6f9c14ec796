#include "statusnotifierarea.h"

#include "sessionbus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StatusNotifierArea::StatusNotifierArea(bool immediate)
    : m_immediate(immediate)
{
}

bool StatusNotifierArea::hostPresent() const
{
    if (!sessionBusHasName(watcherService()))
        return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage get = QDBusMessage::createMethodCall(watcherService(), kWatcherPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get.setArguments({ watcherService(), QStringLiteral("IsStatusNotifierHostRegistered") });
    const QDBusReply<QDBusVariant> reply = bus.call(get, QDBus::Block, 2000);
    return reply.isValid() && reply.value().variant().toBool();
}

bool StatusNotifierArea::ready()
{
    // Without a session bus nothing could come later: the icon is made at once, as ever.
    return m_immediate || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || hostPresent();
}

void StatusNotifierArea::whenReady(std::function<void()> appeared)
{
    m_appeared = std::move(appeared);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // A watcher that comes up with its host, or a host that registers with a running watcher.
    m_watcher = new QDBusServiceWatcher(
        watcherService(), bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this,
        &StatusNotifierArea::hostRegistered);
    bus.connect(watcherService(), kWatcherPath, watcherService(),
        QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    // It may have come between the question and the watching.
    QMetaObject::invokeMethod(this, &StatusNotifierArea::hostRegistered, Qt::QueuedConnection);
}

void StatusNotifierArea::hostRegistered()
{
    if (!m_appeared || !m_watcher || !hostPresent())
        return;
    const std::function<void()> appeared = std::exchange(m_appeared, {});
    QDBusConnection::sessionBus().disconnect(watcherService(), kWatcherPath, watcherService(),
        QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(hostRegistered()));
    m_watcher->deleteLater();
    m_watcher = nullptr;
    appeared();
}
