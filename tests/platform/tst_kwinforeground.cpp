// The foreground window on KDE Plasma's Wayland session: the real KWin (kwin_wayland
// --virtual) on a private session bus, run as a second user, with Wayland windows of child
// processes; a report from another program than KWin does not count.

#include "compositorcheck.h"
#include "kwinforegroundwindow.h"
#include "seconduser.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>

// The program plays three parts. The test itself starts it again as the second user with
// --kwin-check, where runKWinCheck() starts KWin; that process in turn starts it twice with
// --wayland-window to get windows with process ids it knows. Failures travel back as exit codes
// and printed text.
class TestKWinForeground : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptNamesTheReporter();
    void realKWin();
};

// The script reports to this process's bus name and object, on Plasma 5 and 6 alike.
void TestKWinForeground::scriptNamesTheReporter()
{
    // Any unique bus name serves as a sample. The script has to carry it literally, since that is
    // how its reports find this process and no other.
    const QString script = QString::fromUtf8(KWinForegroundWindow::scriptText(":1.42"));
    QVERIFY(script.contains(QLatin1String(
        R"(callDBus(":1.42", "/org/kelvaro/Foreground", "org.kelvaro.Foreground", "activated",)")));
    // Plasma 6 has the first of these signals and Plasma 5 the second, so the script must mention
    // both.
    QVERIFY(script.contains(QLatin1String("workspace.windowActivated.connect(report)")));
    QVERIFY(script.contains(QLatin1String("workspace.clientActivated.connect(report)")));
}

// KWin carries a file capability this machine's bounding set may lack, and its platform plugin
// runs only in /usr/bin/kwin_wayland: a copy without the capability is bound over it in a
// private mount namespace.
void TestKWinForeground::realKWin()
{
    if (const QString reason = SecondUser::skipReason(); !reason.isEmpty())
        QSKIP(qPrintable(reason));
    const QString kwin = QStringLiteral("/usr/bin/kwin_wayland");
    for (const QString &tool : { QStringLiteral("unshare"), QStringLiteral("dbus-run-session") }) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + QLatin1String(" is missing")));
    }
    if (!QFile::exists(kwin))
        QSKIP("kwin_wayland is missing (tools/install-deps.sh --test)");
    const QString program = QCoreApplication::applicationFilePath();
    // The second user starts this same file later; a build folder closed to other users would make
    // that fail for a reason that has nothing to do with KWin.
    if (SecondUser::run(QStringLiteral("test -x '%1'").arg(program)) != 0)
        QSKIP("the second user cannot run this test's program where it was built");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file capability sits in an extended attribute, which QFile::copy does not carry over.
    const QString copy = dir.filePath(QStringLiteral("kwin_wayland"));
    QVERIFY(QFile::copy(kwin, copy));
    QVERIFY(QFile::setPermissions(copy, QFile::permissions(kwin)));
    // The second user passes through to its own runtime folder, and reads nothing else here.
    QVERIFY(QFile::setPermissions(dir.path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
            | QFile::ExeOther));
    // A runtime folder has to belong to its user and be closed to everyone else, hence the change
    // of owner and the mode 0700.
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkdir(runtime));
    QVERIFY(
        ::chown(QFile::encodeName(runtime).constData(), SecondUser::uid(), SecondUser::gid()) == 0);
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The order matters: the mount needs the superuser's rights, so it comes before the ids are
    // given up. Exit code 77 marks a failed mount and is none of runKWinCheck()'s results. An
    // emptied environment keeps the caller's session out, and dbus-run-session supplies a fresh
    // bus that ends with the check.
    const QString inner = QStringLiteral(
        "mount --bind '%1' '%2' || exit 77; exec '%3' --reuid=%4 --regid=%5 --clear-groups "
        "env -i PATH=/usr/bin:/bin HOME='%6' XDG_RUNTIME_DIR='%6' dbus-run-session -- '%7' "
        "--kwin-check")
                              .arg(copy, kwin, SecondUser::setpriv())
                              .arg(SecondUser::uid())
                              .arg(SecondUser::gid())
                              .arg(runtime, program);
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // The new mount namespace confines the bind mount to this shell and its children; for the rest
    // of the system the installed kwin_wayland stays in place.
    check.start(QStringLiteral("unshare"),
        { QStringLiteral("-m"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), inner });
    // Has to stay above the sum of the waits inside the check, of which KWin's start alone may
    // take 30 s. Otherwise the test would end before the check can say what went wrong.
    QVERIFY(check.waitForFinished(100000));
    const QByteArray output = check.readAll();
    if (check.exitCode() == 77)
        QSKIP("no private mount namespace here");
    QVERIFY2(
        check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0, output.constData());
}

namespace {

// A call that fails counts as not loaded.
bool scriptLoaded(const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
        QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
        QStringLiteral("isScriptLoaded"));
    call.setArguments({ name });
    const QDBusReply<bool> reply = QDBusConnection::sessionBus().call(call);
    return reply.isValid() && reply.value();
}

// Returns 0, or the number of the first step that failed. After a failure the remaining checks are
// skipped, but the windows and KWin are still closed.
int runKWinCheck()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QProcess kwin;
    kwin.setStandardOutputFile(runtime + QStringLiteral("/kwin.log"));
    kwin.setStandardErrorFile(runtime + QStringLiteral("/kwin.log"));
    // Found through the PATH set by the outer process, so this is the copy bound over the
    // installed file. The virtual backend needs no screen, and the socket name is the one the
    // child windows get as their display.
    kwin.start(QStringLiteral("kwin_wayland"),
        { QStringLiteral("--virtual"), QStringLiteral("--socket"), QStringLiteral("wayland-kw"),
            QStringLiteral("--no-lockscreen"), QStringLiteral("--no-global-shortcuts"),
            QStringLiteral("--no-kactivities") });
    QElapsedTimer waited;
    waited.start();
    // Up once its scripting interface answers, which comes after its bus name.
    const auto kwinUp = [] {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
            QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"),
            QStringLiteral("isScriptLoaded"));
        // No script of this name is needed: either answer proves that the interface works, while
        // an error or a timeout is no ReplyMessage.
        call.setArguments({ QStringLiteral("none") });
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 2000).type()
            == QDBusMessage::ReplyMessage;
    };
    while (!kwinUp() && waited.elapsed() < 30000)
        QTest::qWait(100);
    // Asked once more, because the loop also ends when the time is up.
    if (!kwinUp()) {
        std::fprintf(stderr, "KWin did not start\n");
        return 11;
    }
    // Must equal the name under which KWinForegroundWindow loads its script; the process id is
    // part of it.
    const QString plugin
        = QStringLiteral("kelvaro-foreground-%1").arg(QCoreApplication::applicationPid());
    int result = 0;
    {
        // The block bounds this object's life. It has to be destroyed before the last check, which
        // asks KWin whether the script went with it.
        KWinForegroundWindow foreground;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set only for the children: they open their windows in the KWin started here, while this
        // process needs nothing but the bus.
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-kw"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        QProcess first;
        QProcess second;
        for (QProcess *window : { &first, &second })
            window->setProcessEnvironment(env);
        if (!answersWithin(foreground, 0, "no window yet", 15000))
            result = 1;
        if (!result && !scriptLoaded(plugin)) {
            std::fprintf(stderr, "the script is not loaded\n");
            result = 2;
        }
        first.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--wayland-window") });
        if (!result && !answersWithin(foreground, first.processId(), "first window", 15000))
            result = 3;
        // Another program of the session claims a window: not believed.
        QProcess::execute(QStringLiteral("dbus-send"),
            { QStringLiteral("--session"),
                QStringLiteral("--dest=") + QDBusConnection::sessionBus().baseService(),
                QStringLiteral("/org/kelvaro/Foreground"),
                QStringLiteral("org.kelvaro.Foreground.activated"),
                QStringLiteral("string:4242") });
        // The forged call goes to the same bus name, object and method as the script's, so only
        // its sender differs. The wait runs the event loop to let it arrive; asked at once, the
        // old answer would prove nothing.
        QTest::qWait(300);
        if (!result && foreground.ownerPid() != first.processId()) {
            std::fprintf(stderr, "a report from another program counted\n");
            result = 4;
        }
        second.start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--wayland-window") });
        // The first window is still open, so the answer has to move on to the newly activated one.
        if (!result && !answersWithin(foreground, second.processId(), "second window", 15000))
            result = 5;
        for (QProcess *window : { &first, &second }) {
            window->kill();
            window->waitForFinished();
        }
    }
    // Asked while KWin is still running, since without it there would be no answer to judge.
    if (!result && scriptLoaded(plugin)) {
        std::fprintf(stderr, "the script stayed loaded\n");
        result = 6;
    }
    kwin.terminate();
    // KWin gets five seconds to end by itself before it is killed.
    if (!kwin.waitForFinished(5000)) {
        kwin.kill();
        kwin.waitForFinished();
    }
    return result;
}

} // namespace

// The two inner parts are recognised before QTest sees the arguments, as it would reject these
// options. The check gets a QCoreApplication, because no display exists when it starts.
int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wayland-window") == 0)
            return runWaylandWindow(argc, argv);
        if (std::strcmp(argv[i], "--kwin-check") == 0) {
            QCoreApplication app(argc, argv);
            return runKWinCheck();
        }
    }
    QApplication app(argc, argv);
    TestKWinForeground test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kwinforeground.moc"
