// The foreground window on sway: the choice of back end from the session's environment, the IPC
// exchange against a stand-in compositor, and the real sway (headless, run as a second user:
// sway refuses to run as root) with Wayland windows of child processes.

#include "compositorcheck.h"
#include "foregroundchoice.h"
#include "i3ipcforegroundwindow.h"
#include "seconduser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Builds one frame: the 6 magic bytes, a 4-byte payload length, a 4-byte type, then the payload.
// The length leaves out the 14 header bytes, so the 16-byte {"success":true} gives a frame of 30
// bytes. Both numbers are copied in host byte order, the same way StandIn::answer reads them.
QByteArray ipcMessage(uint32_t type, const QByteArray &payload)
{
    QByteArray bytes("i3-ipc");
    const uint32_t length = uint32_t(payload.size());
    bytes.append(reinterpret_cast<const char *>(&length), 4);
    bytes.append(reinterpret_cast<const char *>(&type), 4);
    return bytes + payload;
}

// The first window, pid 11, is never focused; the second carries focusedPid. tree(42) marks it
// focused with pid 42, while tree(0) leaves no node focused at all.
QByteArray tree(int focusedPid)
{
    return QStringLiteral(R"({"type":"root","focused":false,"nodes":[{"type":"output","nodes":[
        {"type":"workspace","focused":false,"nodes":[{"type":"con","focused":false,"pid":11},
        {"type":"con","focused":%1,"pid":%2}],"floating_nodes":[]}]}]})")
        .arg(focusedPid ? "true" : "false")
        .arg(focusedPid)
        .toUtf8();
}

// Answers GET_TREE with the tree of the moment and SUBSCRIBE with success; events are sent by
// the test.
class StandIn : public QObject
{
public:
    // The server is a child of this object and the lambdas use this object as their context, so
    // moveToThread takes the server along and the slots then run in the new thread.
    explicit StandIn(const QString &path)
        : m_server(new QLocalServer(this))
    {
        m_server->listen(path);
        connect(m_server, &QLocalServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting clients, so the queue is
            // drained. m_peer ends up as the newest client, the one that send writes to.
            while (QLocalSocket *peer = m_server->nextPendingConnection()) {
                m_peer = peer;
                ++connections;
                connect(peer, &QLocalSocket::readyRead, this, [this, peer] { answer(peer); });
            }
        });
    }
    bool listening() const { return m_server->isListening(); }
    // Does nothing until a client has connected. It touches a socket, so it must run in the thread
    // this object lives in; standIn gets there with invokeMethod.
    void send(const QByteArray &bytes)
    {
        if (m_peer) {
            m_peer->write(bytes);
            m_peer->flush();
        }
    }

    // Read anew for each GET_TREE, so a change shows up only in answers to later questions and
    // sends nothing by itself.
    int focused = 0;
    int connections = 0;
    int treeQuestions = 0;

private:
    void answer(QLocalSocket *peer)
    {
        // A local socket is a byte stream: one readyRead can bring half a message or several.
        // Bytes collect here and the loop takes off whole messages only.
        m_pending += peer->readAll();
        while (m_pending.size() >= 14) {
            uint32_t length = 0;
            uint32_t type = 0;
            // The length sits at offset 6, after the magic, and the type at offset 10. memcpy
            // avoids a misaligned read from the byte buffer.
            std::memcpy(&length, m_pending.constData() + 6, 4);
            std::memcpy(&type, m_pending.constData() + 10, 4);
            // The payload is not complete yet. Nothing has been removed, so the next readyRead
            // parses the same header again with more bytes behind it.
            if (m_pending.size() < 14 + qsizetype(length))
                return;
            m_pending.remove(0, 14 + length);
            // Each reply repeats the type of its question. Messages of other types are consumed
            // without a reply.
            if (type == 4) {
                ++treeQuestions;
                peer->write(ipcMessage(4, tree(focused)));
            } else if (type == 2) {
                peer->write(ipcMessage(2, R"({"success":true})"));
            }
            peer->flush();
        }
    }

    QLocalServer *m_server;
    QLocalSocket *m_peer = nullptr;
    QByteArray m_pending;
};

// The high bit of the type marks an event rather than a reply, and the low bits, 3, mean a window
// event. The first arg call fills %1 and %2 together, which leaves %3 for the pid.
QByteArray windowEvent(const char *change, int pid, bool focused)
{
    return ipcMessage(0x80000003u,
        QStringLiteral(R"({"change":"%1","container":{"type":"con","focused":%2,"pid":%3}})")
            .arg(QLatin1String(change), QLatin1String(focused ? "true" : "false"))
            .arg(pid)
            .toUtf8());
}

} // namespace

class TestI3IpcForeground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choice_data();
    void choice();
    void standIn_data();
    void standIn();
    void realSway();
};

void TestI3IpcForeground::choice_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<bool>("kwinOnBus");
    QTest::addColumn<int>("kind"); // ForegroundChoice::Kind
    QTest::addColumn<QString>("socket");
    // The kinds travel as int, which QTest can store in a column and print on a mismatch without a
    // registered metatype.
    const int x11 = int(ForegroundChoice::Kind::X11);
    const int ipc = int(ForegroundChoice::Kind::I3Ipc);
    const int kwin = int(ForegroundChoice::Kind::KWin);
    const QString sway = QStringLiteral("/run/user/1000/sway-ipc.sock");
    QTest::newRow("X11 session") << QStringList { "DISPLAY=:0" } << false << x11 << QString();
    // DISPLAY is set here too, as it is when the compositor also runs an X server; the socket must
    // still win.
    QTest::newRow("sway") << QStringList { "WAYLAND_DISPLAY=wayland-1", "DISPLAY=:0",
        "SWAYSOCK=" + sway }
                          << false << ipc << sway;
    QTest::newRow("i3-compatible Wayland compositor")
        << QStringList { "WAYLAND_DISPLAY=wayland-0", "I3SOCK=/run/user/1000/ipc.sock" } << false
        << ipc << "/run/user/1000/ipc.sock";
    // The socket alone is not enough: without WAYLAND_DISPLAY the X11 back end is expected and the
    // socket stays empty.
    QTest::newRow("i3 on X11") << QStringList { "DISPLAY=:0", "I3SOCK=/run/user/1000/i3.sock" }
                               << false << x11 << QString();
    QTest::newRow("Plasma on Wayland")
        << QStringList { "WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=KDE" } << true << kwin
        << QString();
    QTest::newRow("Plasma on X11")
        << QStringList { "DISPLAY=:0", "XDG_CURRENT_DESKTOP=KDE" } << true << x11 << QString();
    // KWin's name on the bus decides when XDG_CURRENT_DESKTOP is unset; the GNOME row below has
    // the same bus answer but names another desktop, and expects X11.
    QTest::newRow("KWin, no desktop named")
        << QStringList { "WAYLAND_DISPLAY=wayland-0" } << true << kwin << QString();
    QTest::newRow("GNOME on Wayland")
        << QStringList { "WAYLAND_DISPLAY=wayland-0", "XDG_CURRENT_DESKTOP=ubuntu:GNOME" } << true
        << x11 << QString();
    // Only an absolute socket path counts. This one is passed over, and with no KWin on the bus
    // the choice falls to X11.
    QTest::newRow("relative socket path")
        << QStringList { "WAYLAND_DISPLAY=wayland-1", "SWAYSOCK=sway-ipc.sock" } << false << x11
        << QString();
}

void TestI3IpcForeground::choice()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, kwinOnBus);
    QFETCH(int, kind);
    QFETCH(QString, socket);
    const ForegroundChoice chosen = chooseForeground(
        [&](const char *name) {
            // Stands in for the process environment, so the rows don't depend on the session
            // running the test. The name ends at the first '=' and the value keeps any later ones:
            // "DISPLAY=:0" gives "DISPLAY" and ":0". An unlisted name gives a null array, as
            // qgetenv does.
            for (const QString &entry : environment) {
                if (entry.section(u'=', 0, 0) == QLatin1String(name))
                    return entry.section(u'=', 1).toUtf8();
            }
            return QByteArray();
        },
        [&](const QString &name) { return kwinOnBus && name == QLatin1String("org.kde.KWin"); });
    QCOMPARE(int(chosen.kind), kind);
    QCOMPARE(chosen.socket, socket);
}

void TestI3IpcForeground::standIn_data()
{
    QTest::addColumn<QByteArray>("event"); // sent after the first answer
    QTest::addColumn<qint64>("pid");
    QTest::addColumn<int>("trees"); // the tree questions asked in all
    QTest::newRow("focus moves") << windowEvent("focus", 4711, true) << qint64(4711) << 1;
    // Pid 42 is the window focused in the first tree, so its closing leaves no foreground window
    // until another focus event comes. The next two rows concern pid 11, which is not focused, and
    // must leave 42 in place.
    QTest::newRow("focused window closes") << windowEvent("close", 42, true) << qint64(0) << 1;
    QTest::newRow("another window closes") << windowEvent("close", 11, false) << qint64(42) << 1;
    QTest::newRow("title of another window") << windowEvent("title", 11, false) << qint64(42) << 1;
    QTest::newRow("empty workspace shown") << ipcMessage(0x80000000u,
        R"({"change":"focus","current":{"type":"workspace","focused":true,"nodes":[]}})")
                                           << qint64(0) << 1;
    // The pid has to come from the focused node inside the event itself: 5150 appears in no tree,
    // and the count of 1 rules out a second question.
    QTest::newRow("workspace with a window shown")
        << ipcMessage(0x80000000u, R"({"change":"focus","current":{"type":"workspace",
               "nodes":[{"type":"con","focused":true,"pid":5150}]}})")
        << qint64(5150) << 1;
    // Bytes that are no message end the connection; a new one asks the tree again.
    QTest::newRow("garbage") << QByteArray("not an ipc message at all") << qint64(999) << 2;
}

// The tree is asked once; after that the answer follows the events alone.
void TestI3IpcForeground::standIn()
{
    QFETCH(QByteArray, event);
    QFETCH(qint64, pid);
    QFETCH(int, trees);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StandIn compositor(dir.filePath("ipc.sock"));
    QVERIFY(compositor.listening());
    // Set before the first ownerPid call, so the one tree answer the back end gets names pid 42.
    compositor.focused = 42;
    I3IpcForegroundWindow foreground(dir.filePath("ipc.sock"));
    // The stand-in answers from this thread's event loop while the back end waits.
    QThread thread;
    compositor.moveToThread(&thread);
    thread.start();
    const qint64 first = foreground.ownerPid();
    QCOMPARE(first, qint64(42));

    // The sockets belong to the other thread, so the change and the send run there. The blocking
    // call returns only after the lambda has ended, which keeps the captured references valid.
    QMetaObject::invokeMethod(
        &compositor,
        [&] {
            compositor.focused = 999; // a fresh question would see this
            compositor.send(event);
        },
        Qt::BlockingQueuedConnection);
    // The event reaches the back end at some later moment, so the answer is polled until it
    // matches or the macro's time runs out.
    QTRY_COMPARE(foreground.ownerPid(), pid);
    int questions = 0;
    // Reads the counter in the thread that increments it, which avoids a data race.
    QMetaObject::invokeMethod(
        &compositor, [&] { questions = compositor.treeQuestions; }, Qt::BlockingQueuedConnection);
    QCOMPARE(questions, trees);
    // A QThread must have finished before it is destroyed, and as the last local declared it is
    // destroyed first.
    thread.quit();
    thread.wait();
}

// Runs as the second user (sway refuses root): the real check, its outcome in the exit code.
void TestI3IpcForeground::realSway()
{
    if (const QString reason = SecondUser::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    if (QStandardPaths::findExecutable(QStringLiteral("sway")).isEmpty())
        QSKIP("sway is missing (tools/install-deps.sh --test)");
    const QString program = QCoreApplication::applicationFilePath();
    // File modes or a closed parent folder can keep the second user from the build tree; that says
    // nothing about the code under test, so it skips instead of failing.
    if (SecondUser::run(QStringLiteral("test -x '%1'").arg(program)) != 0)
        QSKIP("the second user cannot run this test's program where it was built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir makes a folder only its owner can enter. The second user needs it as HOME and
    // as XDG_RUNTIME_DIR, where sway puts its sockets.
    QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), SecondUser::uid(), SecondUser::gid())
        == 0);

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // Drops user, group and supplementary groups, then starts this same program with an emptied
    // environment, so no DISPLAY, WAYLAND_DISPLAY or SWAYSOCK of the runner's session leaks in.
    check.start(SecondUser::setpriv(),
        { QStringLiteral("--reuid=%1").arg(SecondUser::uid()),
            QStringLiteral("--regid=%1").arg(SecondUser::gid()), QStringLiteral("--clear-groups"),
            QStringLiteral("env"), QStringLiteral("-i"), QStringLiteral("PATH=/usr/bin:/bin"),
            QStringLiteral("HOME=") + dir.path(), QStringLiteral("XDG_RUNTIME_DIR=") + dir.path(),
            program, QStringLiteral("--sway-check") });
    // Longer than the waits inside the check: 20 s for the start, four answers of 10 s and 5 s for
    // sway's end make 65 s.
    QVERIFY(check.waitForFinished(90000));
    const QByteArray output = check.readAll();
    QVERIFY2(
        check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, output.constData());
}

namespace {

// sway headless in XDG_RUNTIME_DIR, Wayland windows of two children focused one after the
// other, then an empty workspace.
int runSwayCheck()
{
    // The folder is fresh from realSway, so sockets found in it belong to the sway started here.
    // The return value becomes the exit code: 10 for the config, 11 for the start, 1 to 4 for the
    // step that gave a wrong answer.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QFile config(runtime + QStringLiteral("/config"));
    if (!config.open(QIODevice::WriteOnly)
        || config.write("output HEADLESS-1 resolution 800x600\n") < 0)
        return 10;
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These wlroots variables let sway run without a screen, input devices or a GPU: a virtual
    // output and software rendering.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    QProcess sway;
    sway.setProcessEnvironment(env);
    sway.setStandardOutputFile(runtime + QStringLiteral("/sway.log"));
    sway.setStandardErrorFile(runtime + QStringLiteral("/sway.log"));
    sway.start(QStringLiteral("sway"), { QStringLiteral("-c"), config.fileName() });
    QString socket;
    QString display;
    QElapsedTimer waited;
    waited.start();
    while ((socket.isEmpty() || display.isEmpty()) && waited.elapsed() < 20000) {
        QTest::qWait(100);
        const QDir folder(runtime);
        // Qt lists sockets only with the System filter. Both patterns are needed, as the IPC
        // socket and the Wayland display may appear at different times.
        const QStringList ipc
            = folder.entryList({ QStringLiteral("sway-ipc.*.sock") }, QDir::System);
        // The single ? matches wayland-1 but not the lock file wayland-1.lock beside it.
        const QStringList wayland = folder.entryList({ QStringLiteral("wayland-?") }, QDir::System);
        socket = ipc.isEmpty() ? QString() : folder.filePath(ipc.first());
        display = wayland.isEmpty() ? QString() : wayland.first();
    }
    if (socket.isEmpty() || display.isEmpty()) {
        std::fprintf(stderr, "sway did not start\n");
        return 11;
    }
    int result = 0;
    {
        // The inner scope ends the back end and both window processes before sway is told to quit.
        I3IpcForegroundWindow foreground(socket);
        QProcessEnvironment windowEnv = env;
        windowEnv.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
        windowEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QProcess first;
        QProcess second;
        for (QProcess *window : { &first, &second })
            window->setProcessEnvironment(windowEnv);
        if (!answersWithin(foreground, 0, "no window yet", 10000))
            result = 1;
        first.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--wayland-window") });
        // sway focuses a newly opened window, so the answer should move to each child in turn.
        // Once a step fails, the later checks are skipped and result keeps the first failure.
        if (!result && !answersWithin(foreground, first.processId(), "first window", 10000))
            result = 2;
        second.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--wayland-window") });
        if (!result && !answersWithin(foreground, second.processId(), "second window", 10000))
            result = 3;
        QProcess swaymsg;
        swaymsg.setStandardOutputFile(QProcess::nullDevice());
        // Both windows stay alive on the first workspace, so an answer of 0 shows that focus is
        // followed, not merely the existence of windows.
        swaymsg.start(QStringLiteral("swaymsg"),
            { QStringLiteral("-s"), socket, QStringLiteral("workspace"), QStringLiteral("2") });
        swaymsg.waitForFinished();
        if (!result && !answersWithin(foreground, 0, "empty workspace", 10000))
            result = 4;
        for (QProcess *window : { &first, &second }) {
            window->kill();
            window->waitForFinished();
        }
    }
    sway.terminate();
    if (!sway.waitForFinished(5000)) {
        sway.kill();
        sway.waitForFinished();
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // One program plays three parts: the test, the check run as the second user, and the windows
    // that check opens. The arguments are read before any application object exists, since each
    // part needs its own kind.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wayland-window") == 0)
            return runWaylandWindow(argc, argv);
        if (std::strcmp(argv[i], "--sway-check") == 0) {
            // The check's environment names no display, so it takes a core application, which is
            // enough for the event loop behind qWait.
            QCoreApplication app(argc, argv);
            return runSwayCheck();
        }
    }
    QApplication app(argc, argv);
    TestI3IpcForeground test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_i3ipcforeground.moc"
