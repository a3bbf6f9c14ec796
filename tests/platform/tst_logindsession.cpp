// LogindConsoleSession against python3-dbusmock's logind on a private system bus (the bus from
// tools/power-env.sh --bus-only, the stand-in started here); both are stopped by process id.

#include "logindconsolesession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

const char *const kService = "org.freedesktop.login1";
const char *const kManager = "/org/freedesktop/login1";
const char *const kSession = "/org/freedesktop/login1/session/c1";
const int kTimeoutMs = 1000;
// The bound plus room for a busy machine; far below D-Bus's default of 25 s.
const int kAnswerWithinMs = 2000;

} // namespace

class TestLogindSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void withoutLogindUnknown();
    void activeFollowsTheSession();
    void processWithoutSessionUnknown();
    void silentLogindUnknownWithinTheBound();

private:
    bool startLogind();
    void stopLogind();
    QDBusMessage mockCall(const QString &path, const QString &interface, const QString &method,
        const QVariantList &arguments);
    void setActive(bool active);

    QTemporaryDir m_state;
    bool m_busStarted = false;
    QString m_address;
    QDBusConnection m_bus { QString() };
    QProcess m_logind;
};

void TestLogindSession::initTestCase()
{
    QVERIFY(m_state.isValid());
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), m_state.path(),
            QStringLiteral("--bus-only") });
    QVERIFY(env.waitForFinished(60000));
    QVERIFY2(env.exitCode() == 0, env.readAllStandardError().constData());
    m_busStarted = true;
    const QString out = QString::fromLocal8Bit(env.readAllStandardOutput()).trimmed();
    const QString prefix = QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=");
    QVERIFY2(out.startsWith(prefix), qPrintable(out));
    m_address = out.mid(prefix.size());
    m_bus = QDBusConnection::connectToBus(m_address, QStringLiteral("logind-test"));
    QVERIFY2(m_bus.isConnected(), qPrintable(m_bus.lastError().message()));
}

void TestLogindSession::cleanupTestCase()
{
    stopLogind();
    QDBusConnection::disconnectFromBus(QStringLiteral("logind-test"));
    if (m_busStarted) {
        QProcess env;
        env.start(QStringLiteral("bash"),
            { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("stop"), m_state.path() });
        env.waitForFinished(30000);
    }
}

bool TestLogindSession::startLogind()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_logind.setProcessEnvironment(env);
    m_logind.setStandardOutputFile(QProcess::nullDevice());
    m_logind.setStandardErrorFile(m_state.path() + QStringLiteral("/logind.log"));
    m_logind.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
            QStringLiteral("--template"), QStringLiteral("logind") });
    if (!m_logind.waitForStarted())
        return false;
    QElapsedTimer waited;
    waited.start();
    while (!m_bus.interface()->isServiceRegistered(QString::fromLatin1(kService))) {
        if (m_logind.state() != QProcess::Running || waited.elapsed() > 20000)
            return false;
        QTest::qWait(50);
    }
    // The template lacks GetSessionByPID: this test's process is in session c1, no other is.
    const QString code = QStringLiteral("if args[0] == %1:\n"
                                        "    ret = dbus.ObjectPath('%2')\n"
                                        "else:\n"
                                        "    raise dbus.exceptions.DBusException('no session',"
                                        " name='org.freedesktop.login1.NoSessionForPID')\n")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QLatin1String(kSession));
    if (mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"),
            { QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"),
                QStringLiteral("u"), QStringLiteral("o"), code })
            .type()
        != QDBusMessage::ReplyMessage)
        return false;
    return mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
               QStringLiteral("AddSession"),
               { QStringLiteral("c1"), QStringLiteral("seat0"), 1000u, QStringLiteral("user"),
                   true })
               .type()
        == QDBusMessage::ReplyMessage;
}

void TestLogindSession::stopLogind()
{
    if (m_logind.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_logind.processId()), SIGCONT);
    m_logind.terminate();
    if (!m_logind.waitForFinished(5000)) {
        m_logind.kill();
        m_logind.waitForFinished();
    }
}

QDBusMessage TestLogindSession::mockCall(const QString &path, const QString &interface,
    const QString &method, const QVariantList &arguments)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QString::fromLatin1(kService), path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning("%s: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    return reply;
}

void TestLogindSession::setActive(bool active)
{
    const QDBusMessage reply = mockCall(QString::fromLatin1(kSession),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Active"),
            QVariant::fromValue(QDBusVariant(active)) });
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// No logind on the bus, or no bus at all.
void TestLogindSession::withoutLogindUnknown()
{
    QCOMPARE(LogindConsoleSession(m_bus).state(), ConsoleSession::State::Unknown);
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + m_state.path() + QStringLiteral("/none"),
        QStringLiteral("no-bus"));
    QCOMPARE(LogindConsoleSession(none).state(), ConsoleSession::State::Unknown);
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

void TestLogindSession::activeFollowsTheSession()
{
    QVERIFY2(startLogind(), "the logind stand-in did not start");
    LogindConsoleSession session(m_bus);
    QCOMPARE(session.state(), ConsoleSession::State::Active);
    setActive(false);
    QCOMPARE(session.state(), ConsoleSession::State::Inactive);
    setActive(true);
    QCOMPARE(session.state(), ConsoleSession::State::Active);

    // The session is looked up once.
    const QDBusMessage calls
        = mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("GetMethodCalls"), { QStringLiteral("GetSessionByPID") });
    QCOMPARE(calls.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(calls.arguments().size(), 1);
    // a(tav): one entry per call.
    const QDBusArgument list = calls.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        quint64 time = 0;
        list >> time;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
        }
        list.endArray();
        list.endStructure();
        ++count;
    }
    list.endArray();
    QCOMPARE(count, 1);
}

void TestLogindSession::processWithoutSessionUnknown()
{
    QVERIFY(m_logind.state() == QProcess::Running);
    QCOMPARE(LogindConsoleSession(m_bus, QCoreApplication::applicationPid() + 1).state(),
        ConsoleSession::State::Unknown);
}

// A logind that holds the calls without answering (stopped): both the lookup and the property
// read give up after the bound, and the answer comes back once logind does.
void TestLogindSession::silentLogindUnknownWithinTheBound()
{
    QVERIFY(m_logind.state() == QProcess::Running);
    LogindConsoleSession known(m_bus, QCoreApplication::applicationPid(), kTimeoutMs);
    QCOMPARE(known.state(), ConsoleSession::State::Active);

    QCOMPARE(::kill(pid_t(m_logind.processId()), SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(known.state(), ConsoleSession::State::Unknown);
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));
    timer.restart();
    LogindConsoleSession fresh(m_bus, QCoreApplication::applicationPid(), kTimeoutMs);
    QCOMPARE(fresh.state(), ConsoleSession::State::Unknown);
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(::kill(pid_t(m_logind.processId()), SIGCONT), 0);
    QCOMPARE(known.state(), ConsoleSession::State::Active);
    QCOMPARE(fresh.state(), ConsoleSession::State::Active);
}

QTEST_GUILESS_MAIN(TestLogindSession)
#include "tst_logindsession.moc"
