// PowerProfiles against the real power-profiles-daemon on a private system bus
// (tools/power-env.sh): switching works, holds are taken, replaced and released as the daemon's
// holds, a profile written by someone else ends the hold, and a daemon that stops answering
// costs at most the bound per call instead of freezing the tray program.

#include "powerprofiles.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

const int kTimeoutMs = 1000;
// One bound plus room for a busy machine; far below D-Bus's default of 25 s.
const int kAnswerWithinMs = 2500;

} // namespace

class TestPowerProfiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void switchesTheDaemon();
    void holdsReplaceAndRelease();
    void holdEndsWhenSomeoneWrites();
    void othersHoldSurvive();
    void silentDaemonFailsWithinTheBound();
    void prefersTheUPowerNameAndShowsUnknownProfiles();

private:
    QString activeProfile();
    // "ApplicationId|Reason|Profile" of each hold, sorted.
    QStringList holds();
    bool writeByHand(const QString &profile);
    QDBusConnection otherProgram();
    pid_t daemonPid();

    QTemporaryDir m_state { QStringLiteral("/tmp/kelvo-ppd-XXXXXX") };
    bool m_started = false;
    QString m_address;
};

void TestPowerProfiles::initTestCase()
{
    QVERIFY(m_state.isValid());
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), m_state.path() });
    QVERIFY(env.waitForFinished(90000));
    m_started = true;
    QVERIFY2(env.exitCode() == 0, env.readAllStandardError().constData());
    const QString out = QString::fromLocal8Bit(env.readAllStandardOutput()).trimmed();
    const QString prefix = QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=");
    QVERIFY2(out.startsWith(prefix), qPrintable(out));
    m_address = out.mid(prefix.size());
    // Before the first use of the system bus in this process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toLocal8Bit());
}

void TestPowerProfiles::cleanupTestCase()
{
    if (!m_started)
        return;
    if (const pid_t pid = daemonPid())
        ::kill(pid, SIGCONT);
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("stop"), m_state.path() });
    env.waitForFinished(30000);
}

QString TestPowerProfiles::activeProfile()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("net.hadess.PowerProfiles") << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = QDBusConnection::systemBus().call(get, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

QStringList TestPowerProfiles::holds()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("net.hadess.PowerProfiles") << QStringLiteral("ActiveProfileHolds");
    const QDBusMessage reply = QDBusConnection::systemBus().call(get, QDBus::Block, 5000);
    QStringList out;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return { QStringLiteral("no answer") };
    const QDBusArgument array
        = reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap hold;
        array >> hold;
        out << hold.value(QStringLiteral("ApplicationId")).toString() + QLatin1Char('|')
                + hold.value(QStringLiteral("Reason")).toString() + QLatin1Char('|')
                + hold.value(QStringLiteral("Profile")).toString();
    }
    array.endArray();
    out.sort();
    return out;
}

// Another client of the daemon, on a connection of its own as another program would be.
QDBusConnection TestPowerProfiles::otherProgram()
{
    return QDBusConnection::connectToBus(m_address, QStringLiteral("other-program"));
}

bool TestPowerProfiles::writeByHand(const QString &profile)
{
    QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("net.hadess.PowerProfiles") << QStringLiteral("ActiveProfile")
        << QVariant::fromValue(QDBusVariant(profile));
    return otherProgram().call(set, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

pid_t TestPowerProfiles::daemonPid()
{
    QFile pids(m_state.filePath(QStringLiteral("pids")));
    if (!pids.open(QIODevice::ReadOnly))
        return 0;
    while (!pids.atEnd()) {
        const QList<QByteArray> fields = pids.readLine().simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "power-profiles-daemon")
            return pid_t(fields[1].toInt());
    }
    return 0;
}

void TestPowerProfiles::switchesTheDaemon()
{
    PowerProfiles power(kTimeoutMs);
    QCOMPARE(power.setActiveScheme(PowerProfiles::profileGuid(QStringLiteral("performance"))), 0L);
    QCOMPARE(activeProfile(), QStringLiteral("performance"));
    QCOMPARE(power.setActiveScheme(PowerProfiles::profileGuid(QStringLiteral("power-saver"))), 0L);
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
    // A GUID that names no profile changes nothing.
    QCOMPARE(power.setActiveScheme(PowerProfiles::profileGuid(QStringLiteral("turbo"))), 2L);
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
}

// The new hold is taken before the old one ends, so the daemon never falls back in between;
// releasing returns to the profile the user chose.
void TestPowerProfiles::holdsReplaceAndRelease()
{
    QVERIFY(writeByHand(QStringLiteral("balanced")));
    PowerProfiles power(kTimeoutMs);
    int ended = 0;
    power.setHoldEndedHandler([&ended] { ++ended; });
    using Hold = PowerSwitch::HoldResult;
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")),
                 QStringLiteral("Red: blender")),
        Hold::Held);
    QCOMPARE(activeProfile(), QStringLiteral("performance"));
    QCOMPARE(holds(), QStringList { QStringLiteral("Kelvaro|Red: blender|performance") });

    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("power-saver")),
                 QStringLiteral("Blue: mail")),
        Hold::Held);
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
    QCOMPARE(holds(), QStringList { QStringLiteral("Kelvaro|Blue: mail|power-saver") });

    // balanced and unknown profiles cannot be held: the caller writes them.
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("balanced")), {}),
        Hold::NotHoldable);
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("turbo")), {}),
        Hold::NotHoldable);
    QCOMPARE(holds().size(), 1);

    power.releaseHold();
    QCOMPARE(holds(), QStringList());
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));

    // Writing ends this object's hold without taking it for the user's choice.
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")), {}),
        Hold::Held);
    QCOMPARE(power.setActiveScheme(PowerProfiles::profileGuid(QStringLiteral("balanced"))), 0L);
    QCOMPARE(holds(), QStringList());
    QTest::qWait(300);
    QCOMPARE(ended, 0);
}

// The daemon's ProfileReleased for this object's hold reaches the handler once; after it, a
// release of the ended hold does not disturb a new one.
void TestPowerProfiles::holdEndsWhenSomeoneWrites()
{
    PowerProfiles power(kTimeoutMs);
    int ended = 0;
    power.setHoldEndedHandler([&ended] { ++ended; });
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")),
                 QStringLiteral("Red: game")),
        PowerSwitch::HoldResult::Held);
    QVERIFY(writeByHand(QStringLiteral("power-saver")));
    QTRY_COMPARE(ended, 1);
    QCOMPARE(holds(), QStringList());
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
    power.releaseHold();
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));

    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")), {}),
        PowerSwitch::HoldResult::Held);
    QCOMPARE(activeProfile(), QStringLiteral("performance"));
    power.releaseHold();
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
    QTest::qWait(300);
    QCOMPARE(ended, 1);
}

// Another program's power-saver hold wins over ours and stays through our hold changes;
// othersHold sees it, and not our own.
void TestPowerProfiles::othersHoldSurvive()
{
    QVERIFY(writeByHand(QStringLiteral("balanced")));
    PowerProfiles power(kTimeoutMs);
    QVERIFY(!power.othersHold());
    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")), {}),
        PowerSwitch::HoldResult::Held);
    QVERIFY(!power.othersHold());

    QDBusMessage hold = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"), QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("HoldProfile"));
    hold << QStringLiteral("power-saver") << QStringLiteral("battery low")
         << QStringLiteral("org.example.Other");
    QCOMPARE(otherProgram().call(hold, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
    QVERIFY(power.othersHold());

    QCOMPARE(power.holdScheme(PowerProfiles::profileGuid(QStringLiteral("performance")),
                 QStringLiteral("Red: again")),
        PowerSwitch::HoldResult::Held);
    power.releaseHold();
    QCOMPARE(holds(), QStringList { QStringLiteral("org.example.Other|battery low|power-saver") });
    QVERIFY(power.othersHold());
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));

    // The other program's hold ends with its connection.
    QDBusConnection::disconnectFromBus(QStringLiteral("other-program"));
    QTRY_COMPARE(holds(), QStringList());
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));
    QVERIFY(!power.othersHold());
}

// A stopped daemon still owns its name, so the bus takes every call and nobody answers. Each
// call gives up after the bound, both for a daemon already found and for one still looked for,
// and works again once the daemon does.
void TestPowerProfiles::silentDaemonFailsWithinTheBound()
{
    const pid_t pid = daemonPid();
    QVERIFY(pid > 0);
    PowerProfiles found(kTimeoutMs);
    const QUuid balanced = PowerProfiles::profileGuid(QStringLiteral("balanced"));
    QCOMPARE(found.setActiveScheme(balanced), 0L);

    QCOMPARE(::kill(pid, SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(found.setActiveScheme(PowerProfiles::profileGuid(QStringLiteral("performance"))) != 0);
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));

    timer.restart();
    PowerProfiles fresh(kTimeoutMs);
    FriendlyNameValue value;
    QCOMPARE(
        fresh.readFriendlyName(SchemeRoot::User, balanced.toString(QUuid::WithoutBraces), &value),
        SchemeLookup::CannotTell);
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(::kill(pid, SIGCONT), 0);
    QCOMPARE(fresh.setActiveScheme(balanced), 0L);
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));
}

// Newer daemons, tuned-ppd and tlp-pd own org.freedesktop.UPower.PowerProfiles: that name wins
// over the old one, and a profile Kelvaro has no label for is listed by its own name.
void TestPowerProfiles::prefersTheUPowerNameAndShowsUnknownProfiles()
{
    QProcess mock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    mock.setProcessEnvironment(env);
    mock.setStandardOutputFile(QProcess::nullDevice());
    mock.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
            QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
            QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
            QStringLiteral("org.freedesktop.UPower.PowerProfiles") });
    QVERIFY(mock.waitForStarted());
    const auto stopMock = qScopeGuard([&mock] {
        mock.terminate();
        if (!mock.waitForFinished(5000))
            mock.kill();
        mock.waitForFinished();
    });
    QDBusConnection bus = QDBusConnection::systemBus();
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(
                                 QStringLiteral("org.freedesktop.UPower.PowerProfiles")),
        20000);
    const QString code = QStringLiteral(
        "self.AddProperties('org.freedesktop.UPower.PowerProfiles', dbus.Dictionary({"
        "'ActiveProfile': 'unknown', 'Profiles': dbus.Array([dbus.Dictionary({'Profile': "
        "'unknown', 'Driver': 'tuned'}, signature='sv'), dbus.Dictionary({'Profile': "
        "'balanced', 'Driver': 'tuned'}, signature='sv')], signature='a{sv}')}, "
        "signature='sv'))");
    QDBusMessage setup
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
            QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
    setup << QString() << QStringLiteral("Setup") << QString() << QString() << code;
    QCOMPARE(bus.call(setup, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    QDBusMessage run
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
            QStringLiteral("/org/freedesktop/UPower/PowerProfiles"),
            QStringLiteral("org.freedesktop.UPower.PowerProfiles"), QStringLiteral("Setup"));
    const QDBusMessage ran = bus.call(run, QDBus::Block, 10000);
    QVERIFY2(ran.type() == QDBusMessage::ReplyMessage, qPrintable(ran.errorMessage()));

    PowerProfiles power(kTimeoutMs);
    QList<SchemeKey> keys;
    QVERIFY(power.listSchemeKeys(SchemeRoot::User, &keys));
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys[0].keyName,
        PowerProfiles::profileGuid(QStringLiteral("unknown")).toString(QUuid::WithoutBraces));
    QCOMPARE(keys[0].friendlyName.raw, QStringLiteral("unknown"));
    QCOMPARE(keys[1].friendlyName.raw, QStringLiteral("Balanced"));
}

QTEST_GUILESS_MAIN(TestPowerProfiles)
#include "tst_powerprofiles.moc"
