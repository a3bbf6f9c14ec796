#pragma once

#include "powerswitch.h"
#include "schemeregistry.h"

#include <QDBusConnection>
#include <QStringList>

#include <memory>

class QObject;

// power-profiles-daemon on the system bus: each profile is a scheme under SchemeRoot::User,
// named by a stable GUID derived from the profile name. performance and power-saver can be held:
// a hold belongs to this process's system bus connection, so the daemon ends it by itself when
// the process ends, however it ends.
class PowerProfiles : public SchemeRegistry, public PowerSwitch
{
public:
    // Every call gives up after timeoutMs: the GUI thread waits for it.
    explicit PowerProfiles(int timeoutMs = kDefaultTimeoutMs);
    ~PowerProfiles() override;

    static constexpr int kDefaultTimeoutMs = 2000;

    bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const override;
    // CannotTell on any D-Bus failure: the daemon may not be up yet.
    SchemeLookup readFriendlyName(
        SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const override;
    long setActiveScheme(const QUuid &scheme) override;
    HoldResult holdScheme(const QUuid &scheme, const QString &reason) override;
    void releaseHold() override;
    bool othersHold() const override;
    void setHoldEndedHandler(std::function<void()> handler) override;
    bool leftCallRunning() const override;

    // The application id the daemon shows beside a hold: the desktop entry's name.
    static constexpr const char *kApplicationId = "Kelvaro";

    // The scheme GUID of a profile name.
    static QUuid profileGuid(const QString &profile);
    // The translated label shown for a profile.
    static QString profileLabel(const QString &profile);

private:
    bool fetchProfiles(QStringList *profiles) const;
    QString profileOf(const QUuid &scheme) const;
    void watchReleases();
    void released(quint32 cookie);
    bool locateService() const;
    QVariant getProperty(const QString &name, bool *ok) const;
    static QDBusConnection bus();

    int m_timeoutMs;
    mutable QString m_service; // the daemon's bus name once found
    mutable QString m_path;
    mutable QString m_interface;
    bool m_holding = false;
    quint32 m_cookie = 0;
    std::function<void()> m_holdEnded;
    std::unique_ptr<QObject> m_watcher; // receives ProfileReleased once a hold was taken
};
