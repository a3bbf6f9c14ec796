#pragma once

#include "notificationarea.h"

#include <QObject>
#include <QString>

class QDBusServiceWatcher;

// The freedesktop notification area. On X11 an XEmbed tray that starts late is found by Qt's own
// icon, so an icon may be made at once there; on Wayland only a StatusNotifier host shows it,
// and Qt decides once per process whether one exists: the icon waits until the watcher on the
// session bus says a host is registered.
class StatusNotifierArea : public QObject, public NotificationArea
{
    Q_OBJECT

public:
    // immediate: the icon may always be made at once (X11, or no desktop at all).
    explicit StatusNotifierArea(bool immediate);
    bool ready() override;
    void whenReady(std::function<void()> appeared) override;

    static QString watcherService() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }

private Q_SLOTS:
    void hostRegistered();

private:
    bool hostPresent() const;

    bool m_immediate;
    std::function<void()> m_appeared;
    QDBusServiceWatcher *m_watcher = nullptr;
};
