#include "powerprofiles.h"

#include "systembus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {

struct ServiceName
{
    const char *service;
    const char *path;
};

// Newer daemons own the first name; 0.12 and older only the second.
const ServiceName kServices[] = {
    { "org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles" },
    { "net.hadess.PowerProfiles", "/net/hadess/PowerProfiles" },
};

const char *const kPropertiesInterface = "org.freedesktop.DBus.Properties";

// The profiles every daemon knows, so activating one needs no list first.
const char *const kKnownProfiles[] = { "performance", "balanced", "power-saver" };

const char *const kLabels[][2] = {
    { "performance", QT_TRANSLATE_NOOP("winfuncs", "Performance") },
    { "balanced", QT_TRANSLATE_NOOP("winfuncs", "Balanced") },
    { "power-saver", QT_TRANSLATE_NOOP("winfuncs", "Power Saver") },
};

// The profiles a daemon lets a program hold.
const char *const kHoldableProfiles[] = { "performance", "power-saver" };

// The caller waits on the GUI thread: a daemon that stopped answering must not freeze it.
bool timedOut(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ErrorMessage
        && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
}

// The daemon sends ProfileReleased to the holder alone when a profile written by someone else
// ended the hold.
class ReleaseWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ReleaseWatcher(std::function<void(quint32)> released)
        : m_released(std::move(released))
    {
    }

public Q_SLOTS:
    void profileReleased(uint cookie) { m_released(cookie); }

private:
    std::function<void(quint32)> m_released;
};

} // namespace

PowerProfiles::PowerProfiles(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

PowerProfiles::~PowerProfiles() = default;

QUuid PowerProfiles::profileGuid(const QString &profile)
{
    static const QUuid ns(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}"));
    return QUuid::createUuidV5(ns, QStringLiteral("net.hadess.PowerProfiles/") + profile);
}

QString PowerProfiles::profileLabel(const QString &profile)
{
    for (const auto &label : kLabels) {
        if (profile == QLatin1String(label[0]))
            return QCoreApplication::translate("winfuncs", label[1]);
    }
    return profile;
}

QDBusConnection PowerProfiles::bus()
{
    // Connected on first use: a switch writes its control file before it needs the bus.
    return QDBusConnection::systemBus();
}

// Any connect left running, this part's or another's, holds Qt's bus thread.
bool PowerProfiles::leftCallRunning() const { return SystemBus::abandoned(); }

QVariant PowerProfiles::getProperty(const QString &name, bool *ok) const
{
    *ok = false;
    if (!locateService())
        return QVariant();
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, m_path, QLatin1String(kPropertiesInterface), QStringLiteral("Get"));
    call << m_interface << name;
    const QDBusMessage reply = bus().call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QVariant();
    *ok = true;
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

bool PowerProfiles::locateService() const
{
    if (!m_service.isEmpty())
        return true;
    if (!SystemBus::connectWithin(m_timeoutMs))
        return false;
    // Ask for a cheap property at each well-known name; the first that answers is the daemon.
    for (const ServiceName &candidate : kServices) {
        QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(candidate.service),
            QLatin1String(candidate.path), QLatin1String(kPropertiesInterface),
            QStringLiteral("Get"));
        call << QString::fromLatin1(candidate.service) << QStringLiteral("ActiveProfile");
        const QDBusMessage reply = bus().call(call, QDBus::Block, m_timeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            m_service = QLatin1String(candidate.service);
            m_path = QLatin1String(candidate.path);
            m_interface = m_service;
            return true;
        }
        // The bus holds the name but nobody answers: asking the other name would only wait again.
        if (timedOut(reply))
            return false;
    }
    return false;
}

bool PowerProfiles::fetchProfiles(QStringList *profiles) const
{
    bool ok = false;
    const QVariant value = getProperty(QStringLiteral("Profiles"), &ok);
    if (!ok || !value.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument array = value.value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap entry;
        array >> entry;
        const QString name = entry.value(QStringLiteral("Profile")).toString();
        if (!name.isEmpty() && !profiles->contains(name))
            profiles->append(name);
    }
    array.endArray();
    return true;
}

bool PowerProfiles::listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const
{
    keys->clear();
    QStringList profiles;
    if (root != SchemeRoot::User || !fetchProfiles(&profiles))
        return false;
    for (const QString &profile : qAsConst(profiles)) {
        SchemeKey key;
        key.keyName = profileGuid(profile).toString(QUuid::WithoutBraces);
        key.friendlyName.readable = true;
        key.friendlyName.raw = profileLabel(profile);
        keys->append(key);
    }
    return true;
}

SchemeLookup PowerProfiles::readFriendlyName(
    SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const
{
    if (root != SchemeRoot::User)
        return SchemeLookup::NoSuchKey;
    QList<SchemeKey> keys;
    if (!listSchemeKeys(root, &keys))
        return SchemeLookup::CannotTell;
    for (const SchemeKey &key : qAsConst(keys)) {
        if (key.keyName.compare(keyName, Qt::CaseInsensitive) == 0) {
            *value = key.friendlyName;
            return SchemeLookup::Found;
        }
    }
    return SchemeLookup::NoSuchKey;
}

QString PowerProfiles::profileOf(const QUuid &scheme) const
{
    for (const char *known : kKnownProfiles) {
        if (profileGuid(QLatin1String(known)) == scheme)
            return QLatin1String(known);
    }
    QStringList profiles;
    fetchProfiles(&profiles);
    for (const QString &candidate : qAsConst(profiles)) {
        if (profileGuid(candidate) == scheme)
            return candidate;
    }
    return QString();
}

long PowerProfiles::setActiveScheme(const QUuid &scheme)
{
    const QString profile = profileOf(scheme);
    if (profile.isEmpty())
        return 2; // no such scheme, as ERROR_FILE_NOT_FOUND
    if (!locateService())
        return 1;
    // Writing the profile ends every hold; ours goes first, so its end is not taken for the
    // user's choice.
    releaseHold();

    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, m_path, QLatin1String(kPropertiesInterface), QStringLiteral("Set"));
    call << m_interface << QStringLiteral("ActiveProfile")
         << QVariant::fromValue(QDBusVariant(profile));
    const QDBusMessage reply = bus().call(call, QDBus::Block, m_timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? 0 : 1;
}

PowerSwitch::HoldResult PowerProfiles::holdScheme(const QUuid &scheme, const QString &reason)
{
    QString profile;
    for (const char *holdable : kHoldableProfiles) {
        if (profileGuid(QLatin1String(holdable)) == scheme)
            profile = QLatin1String(holdable);
    }
    if (profile.isEmpty())
        return HoldResult::NotHoldable;
    if (!locateService())
        return HoldResult::Failed;
    watchReleases();

    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, m_path, m_interface, QStringLiteral("HoldProfile"));
    call << profile << reason << QLatin1String(kApplicationId);
    const QDBusMessage reply = bus().call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // A service without holds (an old or a stand-in daemon) still switches.
        if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            return HoldResult::NotHoldable;
        return HoldResult::Failed;
    }
    if (reply.arguments().size() != 1)
        return HoldResult::Failed;
    // The new hold first, then the old one ends: the profile never falls back in between.
    releaseHold();
    m_cookie = reply.arguments().constFirst().toUInt();
    m_holding = true;
    return HoldResult::Held;
}

void PowerProfiles::releaseHold()
{
    if (!m_holding)
        return;
    m_holding = false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, m_path, m_interface, QStringLiteral("ReleaseProfile"));
    call << m_cookie;
    // A hold the daemon already ended answers with an error; either way it is gone.
    bus().call(call, QDBus::Block, m_timeoutMs);
}

bool PowerProfiles::othersHold() const
{
    bool ok = false;
    const QVariant value = getProperty(QStringLiteral("ActiveProfileHolds"), &ok);
    if (!ok || !value.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument array = value.value<QDBusArgument>();
    int holds = 0;
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap entry;
        array >> entry;
        ++holds;
    }
    array.endArray();
    return holds > (m_holding ? 1 : 0);
}

void PowerProfiles::setHoldEndedHandler(std::function<void()> handler)
{
    m_holdEnded = std::move(handler);
}

void PowerProfiles::watchReleases()
{
    if (m_watcher)
        return;
    auto watcher = std::make_unique<ReleaseWatcher>([this](quint32 cookie) { released(cookie); });
    if (bus().connect(m_service, m_path, m_interface, QStringLiteral("ProfileReleased"),
            watcher.get(), SLOT(profileReleased(uint))))
        m_watcher = std::move(watcher);
}

void PowerProfiles::released(quint32 cookie)
{
    // Holds this object ended itself, or replaced, are no news.
    if (!m_holding || cookie != m_cookie)
        return;
    m_holding = false;
    if (m_holdEnded)
        m_holdEnded();
}

#include "powerprofiles.moc"
