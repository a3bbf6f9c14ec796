#pragma once

#include "powerswitch.h"
#include "schemeregistry.h"

#include <QDBusConnection>
#include <QStringList>

// power-profiles-daemon on the system bus: each profile is a scheme under SchemeRoot::User,
// named by a stable GUID derived from the profile name.
class PowerProfiles : public SchemeRegistry, public PowerSwitch
{
public:
    // Every call gives up after timeoutMs: the GUI thread waits for it.
    explicit PowerProfiles(int timeoutMs = kDefaultTimeoutMs);

    static constexpr int kDefaultTimeoutMs = 2000;

    bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const override;
    // CannotTell on any D-Bus failure: the daemon may not be up yet.
    SchemeLookup readFriendlyName(
        SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const override;
    long setActiveScheme(const QUuid &scheme) override;
    bool leftCallRunning() const override;

    // The scheme GUID of a profile name.
    static QUuid profileGuid(const QString &profile);
    // The translated label shown for a profile.
    static QString profileLabel(const QString &profile);

private:
    bool fetchProfiles(QStringList *profiles) const;
    bool locateService() const;
    QVariant getProperty(const QString &name, bool *ok) const;
    static QDBusConnection bus();

    int m_timeoutMs;
    mutable QString m_service; // the daemon's bus name once found
    mutable QString m_path;
    mutable QString m_interface;
};
