// PowerProfiles against the real power-profiles-daemon on a private system bus
// (tools/power-env.sh): switching works, and a daemon that stops answering costs at most the
// bound per call instead of freezing the tray program.

#include "powerprofiles.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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
    void silentDaemonFailsWithinTheBound();

private:
    QString activeProfile();
    pid_t daemonPid();

    QTemporaryDir m_state { QStringLiteral("/tmp/kelvo-ppd-XXXXXX") };
    bool m_started = false;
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
    // Before the first use of the system bus in this process.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", out.mid(prefix.size()).toLocal8Bit());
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

QTEST_GUILESS_MAIN(TestPowerProfiles)
#include "tst_powerprofiles.moc"
