// LogindConsoleSession against python3-dbusmock's logind on a private system bus (the bus from
// tools/power-env.sh --bus-only, the stand-in started here); both are stopped by process id.
// GetSessionByPID fails for every process, as it does for a program a desktop autostarts as a
// systemd user unit: the session is found by its id, "auto" or the user's Display session.

#include "logindconsolesession.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

const char *const kService = "org.freedesktop.login1";
const char *const kManager = "/org/freedesktop/login1";
// The session that startLogind() adds as active; setActive() changes this one and no other.
const char *const kSession = "/org/freedesktop/login1/session/c1";
const char *const kSessionPrefix = "/org/freedesktop/login1/session/";
const quint32 kUid = 1000;
// Passed only where logind is silent; the other tests take the constructor's default.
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
    void logindStartingLaterIsAsked();
    void activeFollowsTheSession();
    void findsTheSession_data();
    void findsTheSession();
    void endedSessionLookedUpAgain();
    void silentLogindUnknownWithinTheBound();

private:
    bool startLogind();
    void stopLogind();
    QDBusMessage mockCall(const QString &path, const QString &interface, const QString &method,
        const QVariantList &arguments);
    void setActive(bool active);
    // What GetSession("auto") answers (a session id, empty: no session for the caller) and
    // which session is the user's Display session (empty: none).
    void configure(const QString &autoSession, const QString &displaySession);
    int callsOf(const QString &method);

    QTemporaryDir m_state;
    // True once the script has reported success; cleanup asks the script to stop a bus only then.
    bool m_busStarted = false;
    QString m_address;
    // QDBusConnection has no default constructor, so this is an unconnected placeholder until
    // initTestCase() assigns the real connection.
    QDBusConnection m_bus { QString() };
    QProcess m_logind;
};

// A failed check here makes Qt Test skip every test but still run cleanupTestCase(), which
// therefore has to cope with a half-finished setup.
void TestLogindSession::initTestCase()
{
    QVERIFY(m_state.isValid());
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), m_state.path(),
            QStringLiteral("--bus-only") });
    QVERIFY(env.waitForFinished(60000));
    QVERIFY2(env.exitCode() == 0, env.readAllStandardError().constData());
    // Set before the output is examined, so that the bus is stopped even if the address turns out
    // unusable.
    m_busStarted = true;
    const QString out = QString::fromLocal8Bit(env.readAllStandardOutput()).trimmed();
    const QString prefix = QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=");
    QVERIFY2(out.startsWith(prefix), qPrintable(out));
    // The script's "DBUS_SYSTEM_BUS_ADDRESS=unix:path=/x" becomes "unix:path=/x". Only the first
    // '=' belongs to the prefix; later ones are part of the address.
    m_address = out.mid(prefix.size());
    // A named connection to the private address, so the machine's own system bus and its real
    // logind are not involved.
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
    // A started process is not yet a usable service: Python has to load and claim the name first.
    // Polling ends early if the process dies, and after 20 seconds in any case.
    while (!m_bus.interface()->isServiceRegistered(QString::fromLatin1(kService))) {
        if (m_logind.state() != QProcess::Running || waited.elapsed() > 20000)
            return false;
        // Waiting this way runs the event loop, which QProcess needs to notice that the process
        // has ended.
        QTest::qWait(50);
    }
    // No process is in a session by its pid.
    const QString noSession = QStringLiteral("raise dbus.exceptions.DBusException('no session', "
                                             "name='org.freedesktop.login1.NoSessionForPID')");
    // AddMethod takes the interface, the method name, the input and output signatures and a Python
    // body that is run on each call with the arguments in args. Here "u" is the process id and "o"
    // the session path that is never returned, since the body raises.
    if (mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"),
            { QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"),
                QStringLiteral("u"), QStringLiteral("o"), noSession })
            .type()
        != QDBusMessage::ReplyMessage)
        return false;
    // The template's GetUser joins a number to a text and fails.
    if (mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"),
            { QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetUser"),
                QStringLiteral("u"), QStringLiteral("o"),
                QStringLiteral("ret = dbus.ObjectPath('/org/freedesktop/login1/user/%d' % "
                               "args[0])") })
            .type()
        != QDBusMessage::ReplyMessage)
        return false;
    // Sets the user's Display property to the session named (none when empty).
    const QString setDisplay = QStringLiteral(
        "objects['/org/freedesktop/login1/user/%1'].props['org.freedesktop.login1.User']"
        "['Display'] = dbus.Struct((args[0], dbus.ObjectPath('/org/freedesktop/login1/session/' "
        "+ args[0] if args[0] else '/')), signature='so')")
                                   .arg(kUid);
    // Adds a helper to the mock's own interface for configure() to call. "c1" gives the pair
    // ("c1", "/org/freedesktop/login1/session/c1"); an empty text gives ("", "/"), because a D-Bus
    // object path cannot be empty. The body runs only when called, so it may name the user object
    // before the sessions below are added.
    if (mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddMethod"),
            { QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetDisplay"),
                QStringLiteral("s"), QString(), setDisplay })
            .type()
        != QDBusMessage::ReplyMessage)
        return false;
    // The arguments are session id, seat, uid, user name and whether the session is active. The
    // uid has to stay an unsigned 32-bit value to match the D-Bus type.
    if (mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
            QStringLiteral("AddSession"),
            { QStringLiteral("c2"), QStringLiteral("seat0"), kUid, QStringLiteral("user"), false })
            .type()
        != QDBusMessage::ReplyMessage)
        return false;
    return mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
               QStringLiteral("AddSession"),
               { QStringLiteral("c1"), QStringLiteral("seat0"), kUid, QStringLiteral("user"),
                   true })
               .type()
        == QDBusMessage::ReplyMessage;
}

// A failed check in silentLogindUnknownWithinTheBound() can leave the process stopped by SIGSTOP.
// SIGTERM would then stay pending, so the process is continued before it is asked to end.
void TestLogindSession::stopLogind()
{
    // Needed for more than speed: processId() is 0 when nothing runs, and kill() with 0 signals
    // this test's whole process group.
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
    // Properties.Set expects its value as a D-Bus variant; a bare bool would be sent with
    // signature "b" and not match. QDBusVariant adds the wrapping.
    const QDBusMessage reply = mockCall(QString::fromLatin1(kSession),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"),
        { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Active"),
            QVariant::fromValue(QDBusVariant(active)) });
    // A failed check returns from this helper only. The test is marked failed, but its remaining
    // lines still run; the same holds for the checks in configure().
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

// No logind on the bus, or no bus at all.
void TestLogindSession::withoutLogindUnknown()
{
    QCOMPARE(LogindConsoleSession(m_bus, QStringLiteral("c1"), kUid).state(),
        ConsoleSession::State::Unknown);
    // A path at which no bus listens, so the connection object exists but is not connected.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + m_state.path() + QStringLiteral("/none"),
        QStringLiteral("no-bus"));
    QCOMPARE(LogindConsoleSession(none, QStringLiteral("c1"), kUid).state(),
        ConsoleSession::State::Unknown);
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

// A session that found no logind asks nothing more until logind's name appears on the bus; a
// logind that starts later is then asked.
void TestLogindSession::logindStartingLaterIsAsked()
{
    LogindConsoleSession session(m_bus, QStringLiteral("c1"), kUid);
    QCOMPARE(session.state(), ConsoleSession::State::Unknown);
    QCOMPARE(session.state(), ConsoleSession::State::Unknown);
    QVERIFY2(startLogind(), "the logind stand-in did not start");
    // Neither "auto" nor Display leads anywhere, so Active can only come from looking up the id
    // c1.
    configure(QString(), QString());
    // The retries run the event loop between attempts, which lets the notice that logind's name
    // has appeared be delivered.
    QTRY_COMPARE(session.state(), ConsoleSession::State::Active);
    stopLogind();
    // The next test starts its own logind under the same name.
    QTRY_VERIFY(!m_bus.interface()->isServiceRegistered(QString::fromLatin1(kService)));
}

// GetSession("auto") answers with any path it is given, as an older logind may name a session
// that has ended; other ids only when the session exists.
void TestLogindSession::configure(const QString &autoSession, const QString &displaySession)
{
    // With autoSession "c2", "auto" returns the path of c2. With an empty one the name is empty
    // and the call raises. Asking for "c9" by id raises because no such object exists, while
    // autoSession "c9" returns its path unchecked. Adding the method again replaces the earlier
    // body, so a test may call configure() more than once.
    const QString getSession
        = QStringLiteral("name = args[0] if args[0] != 'auto' else '%1'\n"
                         "path = '%2' + name\n"
                         "if not name or (args[0] != 'auto' and path not in objects):\n"
                         "    raise dbus.exceptions.DBusException('no session',"
                         " name='org.freedesktop.login1.NoSuchSession')\n"
                         "ret = dbus.ObjectPath(path)\n")
              .arg(autoSession, QLatin1String(kSessionPrefix));
    QCOMPARE(mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("AddMethod"),
                 { QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"),
                     QStringLiteral("s"), QStringLiteral("o"), getSession })
                 .type(),
        QDBusMessage::ReplyMessage);
    QCOMPARE(mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("SetDisplay"), { displaySession })
                 .type(),
        QDBusMessage::ReplyMessage);
    // Comes last, so callsOf() counts only what is called after the configuration.
    QCOMPARE(mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("ClearCalls"), {})
                 .type(),
        QDBusMessage::ReplyMessage);
}

// Counts the calls of one method since the last configure(). Failure gives -1 rather than 0, so it
// cannot pass for "never called".
int TestLogindSession::callsOf(const QString &method)
{
    const QDBusMessage calls = mockCall(QString::fromLatin1(kManager),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"), { method });
    if (calls.type() != QDBusMessage::ReplyMessage || calls.arguments().size() != 1)
        return -1;
    // a(tav): one entry per call.
    const QDBusArgument list = calls.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    list.beginArray();
    // QDBusArgument is read strictly in sequence, so the time and every argument are taken out
    // merely to reach the next entry. Inside the inner array atEnd() refers to that array, not to
    // the list of calls.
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
    return count;
}

void TestLogindSession::activeFollowsTheSession()
{
    QVERIFY2(startLogind(), "the logind stand-in did not start");
    configure(QString(), QString());
    LogindConsoleSession session(m_bus, QStringLiteral("c1"), kUid);
    QCOMPARE(session.state(), ConsoleSession::State::Active);
    // The comparisons after each change do not retry: the same session object has to show the new
    // state at its very next call.
    setActive(false);
    QCOMPARE(session.state(), ConsoleSession::State::Inactive);
    setActive(true);
    QCOMPARE(session.state(), ConsoleSession::State::Active);
    // The session is looked up once.
    QCOMPARE(callsOf(QStringLiteral("GetSession")), 1);
}

// c1 is active, c2 is the same user's inactive session.
void TestLogindSession::findsTheSession_data()
{
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("autoSession");
    QTest::addColumn<QString>("displaySession");
    QTest::addColumn<ConsoleSession::State>("state");
    using S = ConsoleSession::State;
    // The other two sources name the active c1, so Inactive proves that the given id was used.
    QTest::newRow("XDG_SESSION_ID first") << "c2"
                                          << "c1"
                                          << "c1" << S::Inactive;
    // Looking up c9 by id raises, and "auto" leads to the inactive c2. Had Display been preferred,
    // the result would be Active.
    QTest::newRow("XDG_SESSION_ID of an ended session: auto") << "c9"
                                                              << "c2"
                                                              << "c1" << S::Inactive;
    // The reverse of the row above: "auto" gives the active c1, and Display would give Inactive.
    QTest::newRow("no id: auto") << ""
                                 << "c1"
                                 << "c2" << S::Active;
    // GetSession succeeds here, but no object exists at the path it returns. That has to count as
    // not found for Display to be tried.
    QTest::newRow("auto names a session that is gone") << ""
                                                       << "c9"
                                                       << "c1" << S::Active;
    QTest::newRow("user unit, active user: Display") << ""
                                                     << ""
                                                     << "c1" << S::Active;
    QTest::newRow("user unit, inactive user: Display") << ""
                                                       << ""
                                                       << "c2" << S::Inactive;
    QTest::newRow("no session at all") << ""
                                       << ""
                                       << "" << S::Unknown;
}

void TestLogindSession::findsTheSession()
{
    QFETCH(QString, sessionId);
    QFETCH(QString, autoSession);
    QFETCH(QString, displaySession);
    QFETCH(ConsoleSession::State, state);
    QVERIFY(m_logind.state() == QProcess::Running);
    configure(autoSession, displaySession);
    LogindConsoleSession session(m_bus, sessionId, kUid);
    QCOMPARE(session.state(), state);
    // Asking again must not change the answer, also in the row where no session was found.
    QCOMPARE(session.state(), state);
}

// Logging out and in again makes a new Display session: the old one's end is noticed.
void TestLogindSession::endedSessionLookedUpAgain()
{
    QVERIFY(m_logind.state() == QProcess::Running);
    configure(QString(), QStringLiteral("c2"));
    LogindConsoleSession session(m_bus, QString(), kUid);
    QCOMPARE(session.state(), ConsoleSession::State::Inactive);
    QCOMPARE(mockCall(QString::fromLatin1(kManager), QStringLiteral("org.freedesktop.DBus.Mock"),
                 QStringLiteral("RemoveObject"),
                 { QVariant::fromValue(
                     QDBusObjectPath(QLatin1String(kSessionPrefix) + QStringLiteral("c2"))) })
                 .type(),
        QDBusMessage::ReplyMessage);
    configure(QString(), QStringLiteral("c1"));
    // The same object that answered Inactive for c2 has to drop it and find c1 through Display.
    QCOMPARE(session.state(), ConsoleSession::State::Active);
}

// A logind that holds the calls without answering (stopped): both the lookup and the property
// read give up after the bound, and the answer comes back once logind does.
void TestLogindSession::silentLogindUnknownWithinTheBound()
{
    QVERIFY(m_logind.state() == QProcess::Running);
    configure(QString(), QStringLiteral("c1"));
    // Asked once before logind is stopped, so it already has its session and the later call tests
    // the property read. The session named fresh below still has its lookup to do.
    LogindConsoleSession known(m_bus, QString(), kUid, kTimeoutMs);
    QCOMPARE(known.state(), ConsoleSession::State::Active);

    // A stopped process keeps its connection and its name on the bus, so calls are delivered and
    // stay unanswered instead of failing at once.
    QCOMPARE(::kill(pid_t(m_logind.processId()), SIGSTOP), 0);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(known.state(), ConsoleSession::State::Unknown);
    // Two waits of the full 1000 ms in a row would already reach the 2000 ms limit, so the bound
    // has to cover the whole state() call, not each D-Bus call within it.
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));
    // Restarted before the constructor, so any waiting done there would count too.
    timer.restart();
    LogindConsoleSession fresh(m_bus, QString(), kUid, kTimeoutMs);
    QCOMPARE(fresh.state(), ConsoleSession::State::Unknown);
    QVERIFY2(timer.elapsed() < kAnswerWithinMs, qPrintable(QString::number(timer.elapsed())));

    QCOMPARE(::kill(pid_t(m_logind.processId()), SIGCONT), 0);
    // Neither object may hold on to Unknown after a timeout: both have to answer on the first call
    // once logind runs again.
    QCOMPARE(known.state(), ConsoleSession::State::Active);
    QCOMPARE(fresh.state(), ConsoleSession::State::Active);
}

// Gives the tests a QCoreApplication, and so an event loop, without needing a display.
QTEST_GUILESS_MAIN(TestLogindSession)
#include "tst_logindsession.moc"
