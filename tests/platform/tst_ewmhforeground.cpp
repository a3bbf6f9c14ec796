// EwmhForegroundWindow on a private Xvfb that the test starts and stops by process id; the
// test sets the EWMH properties itself, and once lets openbox do it.

#include "ewmhforegroundwindow.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

const int kStartMs = 20000;

// One test-side X client that plays the window manager's part.
class Client
{
public:
    explicit Client(const QByteArray &display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Client() { xcb_disconnect(m_connection); }
    bool ok() const { return m_root != 0; }

    xcb_window_t createWindow()
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 10, 10, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }
    void map(xcb_window_t window) { xcb_map_window(m_connection, window); }
    void destroy(xcb_window_t window) { xcb_destroy_window(m_connection, window); }
    void setPid(xcb_window_t window, uint32_t pid)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    void setName(xcb_window_t window, const QByteArray &name)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
            XCB_ATOM_STRING, 8, uint32_t(name.size()), name.constData());
    }
    void setActive(xcb_window_t window)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_ACTIVE_WINDOW"),
            XCB_ATOM_WINDOW, 32, 1, &window);
    }
    void removeActive() { xcb_delete_property(m_connection, m_root, atom("_NET_ACTIVE_WINDOW")); }
    // Waits until the server has carried out every request sent so far.
    void sync()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
};

} // namespace

class TestEwmhForeground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void answers_data();
    void answers();
    void noDisplay();
    void serverRestarted();
    void realWindowManager_data();
    void realWindowManager();

private:
    // Xvfb on a display it picks, or on the given one.
    bool startServer(const QByteArray &display = QByteArray());
    void stopServer();

    QProcess m_server;
    QByteArray m_display;
};

bool TestEwmhForeground::startServer(const QByteArray &display)
{
    // -noreset: a server that resets when its last client leaves refuses new ones meanwhile.
    QStringList arguments { QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
        QStringLiteral("640x480x24") };
    if (display.isEmpty())
        arguments << QStringLiteral("-displayfd") << QStringLiteral("1");
    else
        arguments.prepend(QString::fromLatin1(display));
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"), arguments);
    if (!m_server.waitForStarted(kStartMs))
        return false;
    if (display.isEmpty()) {
        // -displayfd: the server writes its display number once it accepts clients.
        QElapsedTimer waited;
        waited.start();
        while (!m_server.canReadLine()) {
            if (waited.elapsed() > kStartMs || !m_server.waitForReadyRead(kStartMs))
                return false;
        }
        m_display = ':' + m_server.readLine().trimmed();
        return true;
    }
    // A fixed display: ready when a client gets in.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartMs && m_server.state() == QProcess::Running) {
        if (Client(display).ok())
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestEwmhForeground::stopServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(10000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
}

void TestEwmhForeground::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(),
        "Xvfb not found (package xvfb)");
    QVERIFY2(startServer(), "Xvfb did not start");
}

void TestEwmhForeground::cleanupTestCase() { stopServer(); }

void TestEwmhForeground::answers_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<qint64>("pid");
    QTest::newRow("active window with pid") << "pid" << qint64(4242);
    QTest::newRow("no active window property") << "no property" << qint64(0);
    QTest::newRow("active window none") << "none" << qint64(0);
    // The server names the process of the client that made it: this test's.
    QTest::newRow("active window without pid")
        << "no pid" << qint64(QCoreApplication::applicationPid());
    QTest::newRow("active window gone") << "gone" << qint64(0);
}

void TestEwmhForeground::answers()
{
    QFETCH(QString, setup);
    QFETCH(qint64, pid);
    Client client(m_display);
    QVERIFY(client.ok());
    // The answer of the window before must not linger.
    const xcb_window_t before = client.createWindow();
    client.setPid(before, 777);
    client.setActive(before);
    client.sync();
    EwmhForegroundWindow foreground(m_display);
    QCOMPARE(foreground.ownerPid(), qint64(777));

    const xcb_window_t window = client.createWindow();
    if (setup == QLatin1String("pid"))
        client.setPid(window, 4242);
    if (setup == QLatin1String("no property"))
        client.removeActive();
    else if (setup == QLatin1String("none"))
        client.setActive(XCB_WINDOW_NONE);
    else
        client.setActive(window);
    if (setup == QLatin1String("gone"))
        client.destroy(window);
    client.sync();
    QCOMPARE(foreground.ownerPid(), pid);
    // The connection survives an answer of 0.
    client.setActive(before);
    client.sync();
    QCOMPARE(foreground.ownerPid(), qint64(777));
}

void TestEwmhForeground::noDisplay()
{
    const QByteArray saved = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    QCOMPARE(EwmhForegroundWindow().ownerPid(), qint64(0));
    qputenv("DISPLAY", m_display);
    Client client(m_display);
    QVERIFY(client.ok());
    const xcb_window_t window = client.createWindow();
    client.setPid(window, 31337);
    client.setActive(window);
    client.sync();
    QCOMPARE(EwmhForegroundWindow().ownerPid(), qint64(31337));
    qputenv("DISPLAY", saved);
    // A display nobody serves.
    QCOMPARE(
        EwmhForegroundWindow(":" + QByteArray::number(m_display.mid(1).toInt() + 97)).ownerPid(),
        qint64(0));
}

// The server dies and a new one takes the same display: the next answer is the new server's.
void TestEwmhForeground::serverRestarted()
{
    EwmhForegroundWindow foreground(m_display);
    {
        Client client(m_display);
        QVERIFY(client.ok());
        const xcb_window_t window = client.createWindow();
        client.setPid(window, 1111);
        client.setActive(window);
        client.sync();
        QCOMPARE(foreground.ownerPid(), qint64(1111));
    }
    const QByteArray display = m_display;
    stopServer();
    QCOMPARE(foreground.ownerPid(), qint64(0));
    QVERIFY2(startServer(display), "Xvfb did not start again");
    Client client(display);
    QVERIFY(client.ok());
    const xcb_window_t window = client.createWindow();
    client.setPid(window, 2222);
    client.setActive(window);
    client.sync();
    QCOMPARE(foreground.ownerPid(), qint64(2222));
}

void TestEwmhForeground::realWindowManager_data()
{
    QTest::addColumn<bool>("setsPid");
    QTest::newRow("window with _NET_WM_PID") << true;
    // xmessage, some games and toolkits.
    QTest::newRow("window without _NET_WM_PID") << false;
}

// openbox keeps _NET_ACTIVE_WINDOW; xdotool activates a window of a child process.
void TestEwmhForeground::realWindowManager()
{
    QFETCH(bool, setsPid);
    for (const char *tool : { "openbox", "xdotool" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 not found").arg(QLatin1String(tool))));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.setStandardErrorFile(QProcess::nullDevice());
    wm.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
    QVERIFY(wm.waitForStarted());
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
        { setsPid ? QStringLiteral("--window-child")
                  : QStringLiteral("--window-child-without-pid") });
    QVERIFY(child.waitForStarted());

    const qint64 childPid = child.processId();
    const auto xdotool = [&](const QStringList &arguments) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(10000)) {
            tool.kill();
            tool.waitForFinished();
        }
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    };
    // --sync: waits until the child's window exists; found by its title, which the child
    // gives it with its pid.
    const QString window
        = xdotool({ QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                      QStringLiteral("^kelvaro-child-%1$").arg(childPid) })
              .section(QLatin1Char('\n'), 0, 0);
    EwmhForegroundWindow foreground(m_display);
    // The window manager may still be starting: activate again until it has taken the window.
    qint64 answer = 0;
    QElapsedTimer waited;
    waited.start();
    while (!window.isEmpty() && answer != childPid && waited.elapsed() < 10000) {
        xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), window });
        answer = foreground.ownerPid();
        if (answer != childPid)
            QTest::qWait(100);
    }
    const bool childRan = child.state() == QProcess::Running;
    child.terminate();
    child.waitForFinished(5000);
    wm.terminate();
    wm.waitForFinished(5000);
    QVERIFY(childRan);
    QVERIFY2(!window.isEmpty(), "xdotool did not find the child's window");
    QCOMPARE(answer, childPid);
}

// The child of realWindowManager: a mapped window titled with this process's pid, and with the
// pid as most toolkits set it when asked, until the parent ends the child.
int runWindowChild(bool setsPid)
{
    Client client(qgetenv("DISPLAY"));
    if (!client.ok())
        return 1;
    const xcb_window_t window = client.createWindow();
    client.setName(
        window, "kelvaro-child-" + QByteArray::number(QCoreApplication::applicationPid()));
    if (setsPid)
        client.setPid(window, uint32_t(QCoreApplication::applicationPid()));
    client.map(window);
    client.sync();
    for (;;)
        pause();
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--window-child")))
        return runWindowChild(true);
    if (app.arguments().contains(QStringLiteral("--window-child-without-pid")))
        return runWindowChild(false);
    TestEwmhForeground test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ewmhforeground.moc"
