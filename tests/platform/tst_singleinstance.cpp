/*
 * Tests LocalSocketInstance, through which a second start finds the running one over a local
 * socket, asks it to restore itself and steps aside. The binary plays both sides: main looks at
 * the first argument and either acts as an instance, a listener or a client, or runs the tests.
 * Child starts such a process, follows it by the words it prints to standard output and ends it by
 * closing its input. A start calls handOver first and become only when that returned false. Rows
 * that need a second user are skipped unless the tests run as root.
 */
#include "fakesingleinstance.h"
#include "localsocketinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

// The fake is header-only; compiling it here keeps it in step with the interface.
static_assert(!std::is_abstract_v<FakeSingleInstance>);

namespace {

// The wire protocol, spelt out so that a change to it shows here.
const QByteArray request = QByteArrayLiteral("KELVARO-RESTORE\n");
// Compared byte for byte, newline included. Tests pass it to a child in hex, as the reply a
// listener is to give.
const QByteArray ack = QByteArrayLiteral("KELVARO-OK\n");
// The socket's file name inside a test's own folder; the lock file beside it has the same name
// with .lock added.
const QString name = QStringLiteral("Kelvaro-test");

// Every path given to a system call or an environment variable goes through here, so that Qt and
// the kernel mean the same file.
QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// Uses lstat, so a link is described itself and not its target. On failure the inode is 0, which
// makes a before and after comparison fail when the file has vanished in between.
struct stat statOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(encoded(path).constData(), &st) != 0)
        st.st_ino = 0;
    // Apart from st_ino, a failed call leaves the zeros from the initialiser.
    return st;
}

// Giving files away and changing to another user both need root, so this decides which rows are
// skipped.
bool isRoot() { return ::geteuid() == 0; }

// "@name" stands for name in the abstract namespace, anything else for a socket file.
bool listenOn(QLocalServer &server, const QString &path)
{
    if (!path.startsWith(u'@'))
        return server.listen(path);
    // The option has to be set before listen, which takes the kind of name from it. The @ is a
    // mark of these tests and is cut off: "@abc" listens at the name made from "abc".
    server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    return server.listen(LocalSocketInstance::abstractServerName(path.mid(1)));
}

// The counterpart of listenOn, with the same @ mark. It does not wait, so the caller has to call
// waitForConnected before it knows whether anyone is there.
void connectTo(QLocalSocket &socket, const QString &path)
{
    if (!path.startsWith(u'@')) {
        socket.connectToServer(path);
        return;
    }
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(LocalSocketInstance::abstractServerName(path.mid(1)));
}

// Runs a shell command as the unprivileged user nobody, as a real second user would.
bool runAsNobody(const QString &command, const QStringList &arguments = {})
{
    // Without setpriv or a user nobody the result is false, so the calling test fails instead of
    // passing without its second user.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *pw = ::getpwnam("nobody");
    // The word sh after the command becomes $0, which makes the first of arguments $1 in the
    // command. Clearing the groups matters because the child would otherwise keep root's
    // supplementary groups. A program that cannot start or crashes gives a negative code, which
    // also counts as failure.
    return !setpriv.isEmpty() && pw
        && QProcess::execute(setpriv,
               QStringList { QStringLiteral("--reuid=%1").arg(pw->pw_uid),
                   QStringLiteral("--regid=%1").arg(pw->pw_gid), QStringLiteral("--clear-groups"),
                   QStringLiteral("/bin/sh"), QStringLiteral("-c"), command, QStringLiteral("sh") }
                   + arguments)
        == 0;
}

// The result points to storage that the next getpwnam call may overwrite, so use it at once. It is
// null when the system has no such user, which the callers check.
const passwd *nobody() { return ::getpwnam("nobody"); }

bool chownToNobody(const QString &path)
{
    const passwd *pw = nobody();
    // lchown changes a link itself, where chown would give away the file it points to.
    return pw && ::lchown(encoded(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// A socket file nobody listens on, as a process leaves it when it ends without cleaning up.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path has to fit into sun_path, 108 bytes on Linux, together with the closing zero that
    // qstrncpy writes.
    qstrncpy(address.sun_path, encoded(path).constData(), sizeof address.sun_path);
    // bind creates the file, and closing the descriptor does not remove it. As nothing listens
    // behind the name, a later connect is refused.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Tries to take the lock without waiting. A lock from flock belongs to one opening of the file, so
// this fresh open conflicts with the holder's. If the attempt succeeds, nobody held it, and
// closing the descriptor gives it back at once.
bool lockIsHeld(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    // EWOULDBLOCK means that someone else has the lock; other errors, and a file that cannot be
    // opened, count as not held.
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (fd >= 0)
        ::close(fd);
    return held;
}

// --- the child side: this test binary re-run with a --child-* argument ---

void say(const QByteArray &line)
{
    // Standard output is a pipe here and would be buffered in blocks. Without the flush the parent
    // would wait in vain for a word from a child that keeps running, and a killed child would lose
    // it.
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

bool dropToNobody()
{
    const passwd *pw = nobody();
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. Callers exit with 3 when a step fails.
    return pw && ::setgroups(0, nullptr) == 0 && ::setgid(pw->pw_gid) == 0
        && ::setuid(pw->pw_uid) == 0;
}

// The parent ends a child by closing its input.
int runUntilInputCloses()
{
    // Input is watched from the event loop, so the instance or listener in this process goes on
    // serving connections until the parent closes the pipe.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char buffer[64];
        // read returns 0 at the end of input. Bytes that do arrive are read and dropped, else the
        // notifier would fire again for them without end.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    // Limits a child whose input is not closed to ten seconds. Both ways out give exit code 0.
    QTimer::singleShot(10000, QCoreApplication::instance(), &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// folder name fifo|- become|hold-lock: starts as kelvo does and says how it went. With a fifo,
// it starts when the parent opens the fifo's other end, at the same moment as its siblings.
int childInstance(const QStringList &args)
{
    // main has already removed the program and the mode, so the arguments count from 0: folder,
    // name, fifo, stage. value gives an empty string for a missing one.
    const QString fifo = args.value(2);
    if (fifo != QLatin1String("-")) {
        // Said before the open, because that call blocks until the fifo has a writer.
        say("waiting");
        const int fd = ::open(encoded(fifo).constData(), O_RDONLY);
        if (fd < 0)
            return 3;
        ::close(fd);
    }
    // No folder: what kelvo itself does with this process's environment.
    LocalSocketInstance instance = args.value(0) == QLatin1String("-")
        ? LocalSocketInstance()
        : LocalSocketInstance(args.value(0), args.value(1));
    // Stops between handOver and become, when this start has the lock but is not yet listening.
    // Killing it here leaves what a start that died halfway would leave.
    if (args.value(3) == QLatin1String("hold-lock")) {
        instance.handOver();
        say("locked");
        return runUntilInputCloses();
    }
    if (instance.handOver()) {
        say("handed-over");
        return 0;
    }
    // Neither handed over nor listening: the start goes on without instance handling, which the
    // parent sees as "alone". Otherwise the callback prints one "restored" for each request that
    // is accepted.
    if (!instance.become([] { say("restored"); })) {
        say("alone");
        return 0;
    }
    say("became");
    return runUntilInputCloses();
}

// path same|nobody reply-hex|-|close: a listener that says what it received and answers reply.
int childResponder(const QStringList &args)
{
    // On a failed setup the child ends without saying "ready", and the parent's wait then stops as
    // soon as the process is gone.
    if (args.value(1) == QLatin1String("nobody") && !dropToNobody())
        return 3;
    const QString reply = args.value(2);
    QLocalServer server;
    if (!listenOn(server, args.value(0)))
        return 3;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        // One signal can stand for several waiting connections, so the queue is emptied until it
        // returns null.
        while (QLocalSocket *socket = server.nextPendingConnection()) {
            // Hangs up before reading, so this mode prints no "received" line.
            if (reply == QLatin1String("close")) {
                socket->abort();
                continue;
            }
            // socket and reply are captured by value because the slot runs after this loop has
            // moved on. Naming socket as the context ties the connection to its lifetime.
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, reply] {
                // Printed in hex because the request ends in a newline, which would split the line
                // the parent looks for. The reply travels in hex for the same reason; "-" listens
                // but stays silent.
                say("received " + socket->readAll().toHex());
                if (reply != QLatin1String("-"))
                    socket->write(QByteArray::fromHex(reply.toLatin1()));
            });
        }
    });
    // Said only after listen has succeeded, so the parent can connect without a race.
    say("ready");
    return runUntilInputCloses();
}

// path same|nobody: sends the request; exit 0 on the acknowledgement, 1 without, 2 unconnected.
int childRequest(const QStringList &args)
{
    if (args.value(1) == QLatin1String("nobody") && !dropToNobody())
        return 3;
    QLocalSocket socket;
    connectTo(socket, args.value(0));
    // Exit code 2 is kept apart from 1 so that a test can tell a socket out of reach from an
    // instance that was reached and did not acknowledge.
    if (!socket.waitForConnected(1000))
        return 2;
    socket.write(request);
    QByteArray answer;
    // One limit for the whole answer, however many pieces it comes in. After it has passed,
    // remainingTime gives 0 and not -1, which would mean waiting for ever.
    const QDeadlineTimer deadline(1500);
    // The acknowledgement is 11 bytes and may arrive in parts. The loop also ends when the other
    // side closes, as waitForReadyRead then returns false.
    while (answer.size() < ack.size() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    // The whole answer has to match, so an acknowledgement followed by more bytes counts as none.
    return answer == ack ? 0 : 1;
}

// --- the parent side ---

class Child
{
public:
    explicit Child(const QStringList &args)
    {
        // Returns before the child is up. The wait methods cope with that, because a process that
        // is still starting does not count as ended.
        m_process.start(QCoreApplication::applicationFilePath(), args);
    }
    ~Child()
    {
        // A failing QVERIFY returns from the test early, and this keeps its children from
        // outliving it.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    // The first of words the child said, or empty. Blocks without an event loop: the parent
    // must not be the child's peer meanwhile.
    QByteArray waitForAny(const QByteArrayList &words, int ms = 5000)
    {
        QByteArray found;
        waitUntil(
            [&] {
                const QByteArrayList said = lines();
                // Goes by the order in which the child spoke, not by the order of words.
                // Everything since the start is searched, so a word said before the call is found
                // too.
                const auto it = std::find_if(said.cbegin(), said.cend(),
                    [&](const QByteArray &line) { return words.contains(line); });
                found = it == said.cend() ? QByteArray() : *it;
                return !found.isEmpty();
            },
            ms);
        return found;
    }

    // True once the child has said line count times.
    bool waitForLine(const QByteArray &line, int count = 1)
    {
        // The count runs from the child's start and not from this call: after one "restored" has
        // been seen, asking for 2 waits for one more.
        return waitUntil([&] { return lines().count(line) >= count; }, 5000);
    }

    // Collects what has arrived and splits all of it anew. The last element is the unfinished
    // rest: "became\nrest" gives "became" and "rest", and "rest" matches no complete word until
    // the remainder comes.
    QByteArrayList lines()
    {
        m_output += m_process.readAllStandardOutput();
        return m_output.split('\n');
    }

    // Closes the child's input, which ends it normally.
    bool finish()
    {
        // The child reads the end of its input and leaves its event loop, so its destructors run,
        // unlike after a kill. waitForFinished returns false for a process that has already ended,
        // so call this on a child that is still running.
        m_process.closeWriteChannel();
        return m_process.waitForFinished(5000);
    }

    // For tests that kill the child or look at its state and exit code.
    QProcess &process() { return m_process; }

private:
    // Polls done, which reads new output through lines, until it holds, the time is up or the
    // child has ended.
    template <typename Predicate> bool waitUntil(Predicate done, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (!done()) {
            // done is asked once more after the child has ended, since a start that says
            // "handed-over" and exits at once may have left that word unread in the pipe.
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return done();
            // At least 1 ms, so that a deadline that passes between the two lines still gives a
            // short, finite wait.
            m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
        }
        return true;
    }

    QProcess m_process;
    // Kept whole and not used up by a search, which is what makes the counts in waitForLine add
    // up.
    QByteArray m_output;
};

// A name in the abstract namespace no other test run shares.
QString abstractName(const char *what)
{
    // Abstract names have no folder to keep runs apart, so the process id does it; what separates
    // the tests within a run. Process 4321 and "listener" give Kelvaro-test-4321-listener.
    return QStringLiteral("Kelvaro-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(what);
}

// Builds the arguments in the order childInstance reads them. The defaults start at once and go on
// to listen; "-" as folder makes the child choose its place from the environment it inherits.
QStringList instanceArgs(const QString &folder, const QString &fifo = QStringLiteral("-"),
    const QString &stage = QStringLiteral("become"))
{
    return { QStringLiteral("--child-instance"), folder, name, fifo, stage };
}

// Puts one environment variable back when the scope ends, also when a failed check or a skip
// leaves the test early. Children inherit the environment as it is when they start, so a changed
// value left behind would reach later tests and their children.
class EnvironmentGuard
{
public:
    explicit EnvironmentGuard(const char *variable)
        : m_variable(variable)
        , m_had(qEnvironmentVariableIsSet(variable))
        , m_value(qgetenv(variable))
    {
    }
    ~EnvironmentGuard()
    {
        // Unset and empty are different states, so a variable that was missing is removed again
        // and not set to an empty string.
        if (m_had)
            qputenv(m_variable, m_value);
        else
            qunsetenv(m_variable);
    }

private:
    // The pointer is kept, not the text, so the name has to outlive the guard; the callers pass
    // string literals.
    const char *m_variable;
    bool m_had;
    QByteArray m_value;
};

// What XDG_RUNTIME_DIR points to before defaultFolder is asked.
enum class Runtime { Unset, Private, ReadableByAll, WritableByGroup, OtherOwner, Link };
// What already lies at kelvaro-<uid> in the temp folder. Absent leaves it to defaultFolder to make
// the folder.
enum class TempFolder { Absent, Private, ReadableByAll, OtherOwner, Link, File };
// None stands for an empty string from defaultFolder.
enum class Chosen { RuntimeFolder, TempFolder, None };
// What occupies the socket's path before an instance starts.
enum class Foreign { PlainFile, Folder, LinkToSocket, FileOfOtherUser, SocketOfOtherUser };
// What is wrong with the folder given to the instance; Empty means that no folder is given.
enum class Unsafe { WritableByOthers, WritableByGroup, OtherOwner, Link, Missing, Empty };

} // namespace

// Needed for the enums to serve as test data columns. It has to stand outside the unnamed
// namespace, because it specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Runtime)
Q_DECLARE_METATYPE(TempFolder)
Q_DECLARE_METATYPE(Chosen)
Q_DECLARE_METATYPE(Foreign)
Q_DECLARE_METATYPE(Unsafe)

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void socketNameIsAFileName_data()
    {
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *title, const QString &sessionId, const QString &display,
                             const QString &expected) {
            QTest::newRow(title) << sessionId << display << expected;
        };
        // The user id comes first, then the session id; the display serves only when the session
        // id is empty.
        row("logind session", "c2", ":0", "Kelvaro-1000-c2");
        row("X display", "", ":0", "Kelvaro-1000-_0");
        row("remote display", "", "host:10.0", "Kelvaro-1000-host_10.0");
        // With neither, a lone "-" takes the place of the last part, so the name still has three.
        row("neither", "", "", "Kelvaro-1000--");
        // Slashes become "_" while dots stay, so the result cannot lead out of the folder.
        row("path in the session", "../../etc/x", "", "Kelvaro-1000-.._.._etc_x");
        // The é and the space each turn into one "_", hence two in a row.
        row("not ASCII", QStringLiteral("sé ss"), "", "Kelvaro-1000-s__ss");
        // The 300 letters are cut to 64, which with the 13 characters in front gives a name of 77.
        row("very long", QString(300, QLatin1Char('a')), "",
            QLatin1String("Kelvaro-1000-") + QString(64, QLatin1Char('a')));
    }

    void socketNameIsAFileName()
    {
        QFETCH(QString, sessionId);
        QFETCH(QString, display);
        QFETCH(QString, expected);
        QCOMPARE(LocalSocketInstance::socketNameFor(1000, sessionId, display), expected);
    }

    void socketNameFromEnvironment()
    {
        EnvironmentGuard session("XDG_SESSION_ID");
        EnvironmentGuard display("DISPLAY");
        const QString uid = QString::number(::getuid());
        qputenv("XDG_SESSION_ID", "7");
        qputenv("DISPLAY", ":1");
        QCOMPARE(LocalSocketInstance::socketName(), QStringLiteral("Kelvaro-%1-7").arg(uid));
        // With the session id gone, the display :1 takes over and comes out as _1.
        qunsetenv("XDG_SESSION_ID");
        QCOMPARE(LocalSocketInstance::socketName(), QStringLiteral("Kelvaro-%1-_1").arg(uid));
    }

    void defaultFolder_data()
    {
        QTest::addColumn<Runtime>("runtime");
        QTest::addColumn<TempFolder>("temp");
        QTest::addColumn<Chosen>("chosen");
        QTest::newRow("runtime folder")
            << Runtime::Private << TempFolder::Absent << Chosen::RuntimeFolder;
        QTest::newRow("runtime folder readable by all")
            << Runtime::ReadableByAll << TempFolder::Absent << Chosen::RuntimeFolder;
        // A runtime folder that is refused is not the end: the choice moves on to the temp folder.
        // A refused temp folder, further down, leaves nothing to fall back on.
        QTest::newRow("runtime folder writable by group")
            << Runtime::WritableByGroup << TempFolder::Absent << Chosen::TempFolder;
        QTest::newRow("runtime folder of another user")
            << Runtime::OtherOwner << TempFolder::Absent << Chosen::TempFolder;
        QTest::newRow("runtime folder through a link")
            << Runtime::Link << TempFolder::Absent << Chosen::TempFolder;
        QTest::newRow("no runtime folder")
            << Runtime::Unset << TempFolder::Absent << Chosen::TempFolder;
        QTest::newRow("temp folder made earlier")
            << Runtime::Unset << TempFolder::Private << Chosen::TempFolder;
        // Mode 0755 is accepted for the runtime folder above but not here, where the folder has to
        // be closed to everyone else.
        QTest::newRow("temp folder readable by all")
            << Runtime::Unset << TempFolder::ReadableByAll << Chosen::None;
        QTest::newRow("temp folder of another user")
            << Runtime::Unset << TempFolder::OtherOwner << Chosen::None;
        QTest::newRow("temp folder through a link")
            << Runtime::Unset << TempFolder::Link << Chosen::None;
        QTest::newRow("temp folder is a file")
            << Runtime::Unset << TempFolder::File << Chosen::None;
    }

    void defaultFolder()
    {
        QFETCH(Runtime, runtime);
        QFETCH(TempFolder, temp);
        QFETCH(Chosen, chosen);
        if ((runtime == Runtime::OtherOwner || temp == TempFolder::OtherOwner) && !isRoot())
            QSKIP("needs root to give a folder to another user");

        EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
        EnvironmentGuard tmpGuard("TMPDIR");
        QTemporaryDir base;
        const QString runtimeFolder = base.filePath(QStringLiteral("runtime"));
        const QString tmp = base.filePath(QStringLiteral("tmp"));
        const QString ours = tmp + QStringLiteral("/kelvaro-") + QString::number(::getuid());
        QVERIFY(QDir().mkpath(tmp));
        // Points the temp folder into base, so the test neither meets nor leaves a kelvaro folder
        // in the real one.
        qputenv("TMPDIR", encoded(tmp));

        // mkdir filters its mode through the umask and chmod does not. Under a umask of 022,
        // asking mkdir for 0770 would give 0750, and the group could not write after all.
        const auto makeFolder = [](const QString &path, mode_t mode) {
            return ::mkdir(encoded(path).constData(), 0700) == 0
                && ::chmod(encoded(path).constData(), mode) == 0;
        };
        if (runtime == Runtime::Unset) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            // Another owner and a link are tried with mode 0700, so that the mode cannot be the
            // reason for a refusal.
            const mode_t mode = runtime == Runtime::ReadableByAll ? 0755
                : runtime == Runtime::WritableByGroup             ? 0770
                                                                  : 0700;
            QVERIFY(makeFolder(runtimeFolder, mode));
            if (runtime == Runtime::OtherOwner)
                QVERIFY(chownToNobody(runtimeFolder));
            QString variable = runtimeFolder;
            // The folder behind the link is in order; only the way to it is not.
            if (runtime == Runtime::Link) {
                variable = base.filePath(QStringLiteral("runtime-link"));
                QVERIFY(QFile::link(runtimeFolder, variable));
            }
            qputenv("XDG_RUNTIME_DIR", encoded(variable));
        }
        switch (temp) {
        case TempFolder::Absent:
            break;
        case TempFolder::Private:
            QVERIFY(makeFolder(ours, 0700));
            break;
        case TempFolder::ReadableByAll:
            QVERIFY(makeFolder(ours, 0755));
            break;
        case TempFolder::OtherOwner:
            QVERIFY(makeFolder(ours, 0700));
            QVERIFY(chownToNobody(ours));
            break;
        case TempFolder::Link:
            QVERIFY(makeFolder(base.filePath(QStringLiteral("elsewhere")), 0700));
            QVERIFY(QFile::link(base.filePath(QStringLiteral("elsewhere")), ours));
            break;
        // The braces end the QFile's life here, which closes the empty file before defaultFolder
        // looks at it.
        case TempFolder::File: {
            QFile file(ours);
            QVERIFY(file.open(QIODevice::WriteOnly));
            break;
        }
        }

        const QString folder = LocalSocketInstance::defaultFolder();
        switch (chosen) {
        case Chosen::RuntimeFolder:
            QCOMPARE(folder, runtimeFolder);
            break;
        case Chosen::TempFolder: {
            QCOMPARE(folder, ours);
            const struct stat st = statOf(ours);
            QVERIFY(S_ISDIR(st.st_mode));
            // The mask 07777 takes in the set-id and sticky bits, so the mode has to be 0700
            // exactly, whether the folder was just made or found.
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
            QCOMPARE(st.st_uid, ::getuid());
            break;
        }
        case Chosen::None:
            QCOMPARE(folder, QString());
            break;
        }
    }

    void secondStartRestoresTheFirst()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The first instance needs its own process: handOver blocks this one while it waits for
        // the answer, so an instance living here could not reply.
        Child first(instanceArgs(dir.path()));
        QVERIFY(first.waitForLine("became"));
        // Another local user cannot connect at all.
        QCOMPARE(statOf(path).st_mode & 077, mode_t(0));

        LocalSocketInstance second(dir.path(), name);
        QVERIFY(second.handOver());
        QVERIFY(first.waitForLine("restored"));
        // The same object can ask again, and each request restores once more.
        QVERIFY(second.handOver());
        QVERIFY(first.waitForLine("restored", 2));

        QVERIFY(first.finish());
        // A normal end removes the socket file, so the third start finds nobody and takes over the
        // name.
        QVERIFY(!QFile::exists(path));
        LocalSocketInstance third(dir.path(), name);
        QVERIFY(!third.handOver());
        QVERIFY(third.become([] {}));
    }

    void onlyTheExactRequestIsAnswered_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("answered");
        QTest::newRow("the request") << request << true;
        QTest::newRow("another word") << QByteArray("KELVARO-RESTART\n") << false;
        QTest::newRow("lower case") << request.toLower() << false;
        // A request that is right at the start but goes on is refused as a whole, as the next two
        // rows show with a second request and with 65536 bytes more.
        QTest::newRow("one byte more") << request + 'X' << false;
        QTest::newRow("twice") << request + request << false;
        QTest::newRow("request then a flood") << request + QByteArray(65536, 'x') << false;
        QTest::newRow("the acknowledgement") << ack << false;
        // Here nothing is wrong yet, only incomplete, so the instance has to give up waiting by
        // itself for the connection to close.
        QTest::newRow("without its newline") << request.chopped(1) << false;
    }

    void onlyTheExactRequestIsAnswered()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        LocalSocketInstance instance(dir.path(), name);
        int restores = 0;
        QVERIFY(instance.become([&] { ++restores; }));

        QLocalSocket client;
        QByteArray reply;
        // Client and instance share this process, so the reply is gathered by a slot while the
        // QTRY macros run the event loop for both.
        connect(&client, &QLocalSocket::readyRead, [&] { reply += client.readAll(); });
        client.connectToServer(dir.filePath(name));
        // The kernel completes the connection from the listener's queue, so this succeeds before
        // the instance has accepted it.
        QVERIFY(client.waitForConnected(1000));
        client.write(sent);
        // The instance closes every connection, the silent ones after a short wait.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 3000);
        QCOMPARE(reply, answered ? ack : QByteArray());
        // Polled because the callback may run after the client has seen the connection close.
        QTRY_COMPARE(restores, answered ? 1 : 0);
    }

    void handOverNeedsTheExactAcknowledgement_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("handed");
        QTest::newRow("acknowledgement") << QString::fromLatin1(ack.toHex()) << true;
        QTest::newRow("another answer")
            << QString::fromLatin1(QByteArray("KELVARO-NO\n").toHex()) << false;
        // 10 of the 11 bytes, so handOver goes on waiting for the last one until its own time
        // limit.
        QTest::newRow("acknowledgement cut short")
            << QString::fromLatin1(ack.chopped(1).toHex()) << false;
        QTest::newRow("echo") << QString::fromLatin1(request.toHex()) << false;
        // Not hex but the word by which childResponder knows to hang up.
        QTest::newRow("hangs up") << "close" << false;
    }

    void handOverNeedsTheExactAcknowledgement()
    {
        QFETCH(QString, reply);
        QFETCH(bool, handed);
        QTemporaryDir dir;
        Child responder({ QStringLiteral("--child-responder"), dir.filePath(name),
            QStringLiteral("same"), reply });
        QVERIFY(responder.waitForLine("ready"));

        LocalSocketInstance instance(dir.path(), name);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(instance.handOver(), handed);
        // Whatever the other side does, a start may not hang. The bound covers the rows in which
        // handOver has to wait for its time limit.
        QVERIFY(clock.elapsed() < 2500);
        // Shows that a false result came from the reply and not from a request that was never
        // sent.
        if (reply != QLatin1String("close"))
            QVERIFY(responder.waitForLine("received " + request.toHex()));
    }

    void staleSocketIsReplaced_data()
    {
        // "bind" is made in this process; the other two are passed on as the stage at which
        // childInstance stops.
        QTest::addColumn<QString>("leftBy");
        QTest::newRow("socket closed without cleanup") << "bind";
        QTest::newRow("instance killed") << "become";
        QTest::newRow("start killed holding the lock") << "hold-lock";
    }

    void staleSocketIsReplaced()
    {
        QFETCH(QString, leftBy);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (leftBy == QLatin1String("bind")) {
            QVERIFY(makeStaleSocket(path));
        } else {
            Child killed(instanceArgs(dir.path(), QStringLiteral("-"), leftBy));
            // The child has to reach its stage before it is killed, else there would be nothing
            // left over to replace.
            QVERIFY(killed.waitForLine(leftBy == QLatin1String("become") ? "became" : "locked"));
            if (leftBy == QLatin1String("become"))
                QCOMPARE(statOf(path).st_mode & S_IFMT, mode_t(S_IFSOCK));
            else
                QVERIFY(lockIsHeld(path + QLatin1String(".lock")));
            // A kill runs no destructors, so the socket file stays. The lock does not, as the
            // kernel drops it together with the process's descriptors; hence the wait for the end
            // before the next start.
            killed.process().kill();
            QVERIFY(killed.process().waitForFinished(3000));
        }

        LocalSocketInstance next(dir.path(), name);
        int restores = 0;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!next.handOver());
        QVERIFY(next.become([&] { ++restores; }));
        // Neither the refused connection nor the left-over lock file may cost a waiting time.
        QVERIFY(clock.elapsed() < 1000);

        Child client({ QStringLiteral("--child-request"), path, QStringLiteral("same") });
        // Polls with the event loop running, because the instance in this process has to answer
        // the child. Blocking in waitForFinished would keep it from doing so.
        QTRY_COMPARE_WITH_TIMEOUT(client.process().state(), QProcess::NotRunning, 5000);
        // An acknowledged request proves that the new socket, and not the old file, now answers at
        // this path.
        QCOMPARE(client.process().exitCode(), 0);
        QTRY_COMPARE(restores, 1);
    }

    void foreignFileIsLeftAlone_data()
    {
        QTest::addColumn<Foreign>("foreign");
        QTest::newRow("plain file") << Foreign::PlainFile;
        QTest::newRow("folder") << Foreign::Folder;
        QTest::newRow("link to a socket") << Foreign::LinkToSocket;
        QTest::newRow("file of another user") << Foreign::FileOfOtherUser;
        QTest::newRow("socket of another user") << Foreign::SocketOfOtherUser;
    }

    void foreignFileIsLeftAlone()
    {
        QFETCH(Foreign, foreign);
        if ((foreign == Foreign::FileOfOtherUser || foreign == Foreign::SocketOfOtherUser)
            && !isRoot())
            QSKIP("needs root to give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray content = "not a socket\n";
        switch (foreign) {
        case Foreign::PlainFile:
        case Foreign::FileOfOtherUser: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            break;
        }
        case Foreign::Folder:
            QVERIFY(QDir().mkdir(path));
            break;
        // The target is a socket of our own, so the link alone is the reason to refuse it.
        case Foreign::LinkToSocket:
            QVERIFY(makeStaleSocket(dir.filePath(QStringLiteral("target"))));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), path));
            break;
        case Foreign::SocketOfOtherUser:
            QVERIFY(makeStaleSocket(path));
            break;
        }
        if (foreign == Foreign::FileOfOtherUser || foreign == Foreign::SocketOfOtherUser)
            QVERIFY(chownToNobody(path));
        const struct stat before = statOf(path);

        {
            // Goes out of scope before the second look at the path, so a removal by the destructor
            // would show as well.
            LocalSocketInstance instance(dir.path(), name);
            QVERIFY(!instance.handOver());
            QVERIFY(!instance.become([] {}));
        }
        const struct stat after = statOf(path);
        // An equal inode tells a file left in place from one deleted and made again. The mode
        // below also holds the file type.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        if (foreign == Foreign::PlainFile || foreign == Foreign::FileOfOtherUser) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }

    void listenerOfAnotherUserIsNotOurs_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<bool>("handed");
        QTest::addColumn<bool>("abstract");
        QTest::newRow("same user") << "same" << true << false;
        QTest::newRow("another user") << "nobody" << false << false;
        QTest::newRow("abstract name, same user") << "same" << true << true;
        QTest::newRow("abstract name, another user") << "nobody" << false << true;
    }

    void listenerOfAnotherUserIsNotOurs()
    {
        QFETCH(QString, who);
        QFETCH(bool, handed);
        QFETCH(bool, abstract);
        if (!isRoot())
            QSKIP("needs root to listen as another user");
        if (abstract) {
            // Any user may bind any abstract name: another user's listener there is not
            // restored, not asked, and leaves this start to run alone.
            const QString taken = abstractName("listener");
            // The listener gives the right acknowledgement in every row, so only the user it runs
            // as can make the results differ.
            Child responder({ QStringLiteral("--child-responder"), u'@' + taken, who,
                QString::fromLatin1(ack.toHex()) });
            QVERIFY(responder.waitForLine("ready"));
            LocalSocketInstance instance(LocalSocketInstance::AbstractName(), taken);
            QCOMPARE(instance.handOver(), handed);
            if (!handed)
                QVERIFY(!instance.become([] {}));
            QVERIFY(responder.finish());
            // Looked at after finish, when all output is in. Another user's listener must not even
            // have been sent the request.
            QCOMPARE(responder.lines().contains("received " + request.toHex()), handed);
            return;
        }
        // The listener makes its socket in a folder of its own; it is then moved into ours and
        // given to us, so that only the kernel's word on the peer tells the two apart.
        QTemporaryDir theirs;
        QTemporaryDir ours;
        // A QTemporaryDir is closed to other users, so nobody could not make a socket in it
        // without owning it.
        if (who == QLatin1String("nobody"))
            QVERIFY(chownToNobody(theirs.path()));
        Child responder({ QStringLiteral("--child-responder"), theirs.filePath(name), who,
            QString::fromLatin1(ack.toHex()) });
        QVERIFY(responder.waitForLine("ready"));
        const QString path = ours.filePath(name);
        // A listening socket is tied to the inode and not to its path, so it can still be reached
        // after the rename.
        QCOMPARE(
            ::rename(encoded(theirs.filePath(name)).constData(), encoded(path).constData()), 0);
        QCOMPARE(::lchown(encoded(path).constData(), ::getuid(), ::getgid()), 0);
        const struct stat before = statOf(path);

        LocalSocketInstance instance(ours.path(), name);
        QCOMPARE(instance.handOver(), handed);
        if (!handed) {
            QVERIFY(!instance.become([] {}));
            // become has to leave a live socket in place and not treat it as left over.
            QCOMPARE(statOf(path).st_ino, before.st_ino);
        }
        QVERIFY(responder.finish());
        QCOMPARE(responder.lines().contains("received " + request.toHex()), handed);
    }

    void requestFromAnotherUserIsIgnored_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("restores");
        QTest::addColumn<bool>("abstract");
        QTest::newRow("same user") << "same" << 0 << 1 << false;
        // Exit code 1 means connected but not acknowledged. A 2 would say that the stranger had
        // not reached the socket, and the row would prove nothing about the check.
        QTest::newRow("another user") << "nobody" << 1 << 0 << false;
        QTest::newRow("abstract name, same user") << "same" << 0 << 1 << true;
        QTest::newRow("abstract name, another user") << "nobody" << 1 << 0 << true;
    }

    void requestFromAnotherUserIsIgnored()
    {
        QFETCH(QString, who);
        QFETCH(int, exitCode);
        QFETCH(int, restores);
        QFETCH(bool, abstract);
        if (!isRoot())
            QSKIP("needs root to connect as another user");
        if (abstract) {
            // Anyone reaches an abstract name: only the peer check stops the stranger.
            const QString ours = abstractName("requests");
            LocalSocketInstance instance(LocalSocketInstance::AbstractName(), ours);
            int calls = 0;
            QVERIFY(instance.become([&] { ++calls; }));
            Child client({ QStringLiteral("--child-request"), u'@' + ours, who });
            // The event loop runs during this wait, which the instance needs to take the request
            // or turn it down.
            QTRY_COMPARE_WITH_TIMEOUT(client.process().state(), QProcess::NotRunning, 5000);
            QCOMPARE(client.process().exitCode(), exitCode);
            QTRY_COMPARE(calls, restores);
            return;
        }
        QTemporaryDir dir;
        // Lets the other user pass through the folder. Write permission for others is left out,
        // since an instance refuses such a folder.
        QCOMPARE(::chmod(encoded(dir.path()).constData(), 0755), 0);
        LocalSocketInstance instance(dir.path(), name);
        int calls = 0;
        // The socket file exists only from here on, so its mode cannot be opened up any earlier.
        QVERIFY(instance.become([&] { ++calls; }));
        // Opens the socket file so that the instance's own check is what stops the stranger.
        QCOMPARE(::chmod(encoded(dir.filePath(name)).constData(), 0777), 0);

        Child client({ QStringLiteral("--child-request"), dir.filePath(name), who });
        QTRY_COMPARE_WITH_TIMEOUT(client.process().state(), QProcess::NotRunning, 5000);
        QCOMPARE(client.process().exitCode(), exitCode);
        QTRY_COMPARE(calls, restores);
    }

    void unsafeFolderMeansNoInstanceHandling_data()
    {
        QTest::addColumn<Unsafe>("unsafe");
        QTest::newRow("writable by others") << Unsafe::WritableByOthers;
        QTest::newRow("writable by group") << Unsafe::WritableByGroup;
        QTest::newRow("of another user") << Unsafe::OtherOwner;
        QTest::newRow("reached through a link") << Unsafe::Link;
        QTest::newRow("missing") << Unsafe::Missing;
        QTest::newRow("none") << Unsafe::Empty;
    }

    void unsafeFolderMeansNoInstanceHandling()
    {
        QFETCH(Unsafe, unsafe);
        if (unsafe == Unsafe::OtherOwner && !isRoot())
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(encoded(folder).constData(), 0700), 0);
        // A real instance starts while the folder is still in order, so there is someone to find
        // in each case.
        Child running(instanceArgs(folder));
        QVERIFY(running.waitForLine("became"));

        QString given = folder;
        switch (unsafe) {
        case Unsafe::WritableByOthers:
            // 0703 gives others write and search permission but not read; 0730 does the same for
            // the group. Write permission alone has to be enough for a refusal.
            QCOMPARE(::chmod(encoded(folder).constData(), 0703), 0);
            break;
        case Unsafe::WritableByGroup:
            QCOMPARE(::chmod(encoded(folder).constData(), 0730), 0);
            break;
        case Unsafe::OtherOwner:
            QVERIFY(chownToNobody(folder));
            break;
        case Unsafe::Link:
            given = base.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(folder, given));
            break;
        case Unsafe::Missing:
            // A name beside the real folder, which stays as it is; the listing below still looks
            // at the real one.
            given = base.filePath(QStringLiteral("missing"));
            break;
        case Unsafe::Empty:
            given.clear();
            break;
        }
        // QDir::System brings sockets into the list. An equal list afterwards shows that the
        // refused start added and removed nothing.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::System);
        {
            LocalSocketInstance instance(given, name);
            QVERIFY(!instance.handOver());
            QVERIFY(!instance.become([] {}));
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System), entries);

        // The instance was reachable all along: only the folder stood in the way.
        QCOMPARE(::chmod(encoded(folder).constData(), 0700), 0);
        // Undoes the change of owner; in the other cases it sets the owner the folder already has.
        QCOMPARE(::lchown(encoded(folder).constData(), ::getuid(), ::getgid()), 0);
        QVERIFY(LocalSocketInstance(folder, name).handOver());
    }

    void plantedTempFolderStillLeavesOneInstance_data()
    {
        QTest::addColumn<QString>("planted"); // run by another user, "$1" the folder's path
        // The path comes in as $1, filled by runAsNobody, and is quoted so that the shell takes it
        // as one word.
        QTest::newRow("private folder") << "mkdir -m 700 \"$1\"";
        QTest::newRow("folder open to all") << "mkdir -m 777 \"$1\"";
        QTest::newRow("link") << "ln -s /tmp \"$1\"";
    }

    // Without a runtime folder, another user who makes <temp>/kelvaro-<uid> first no longer
    // gets a second instance started: the starts meet at an abstract name instead.
    void plantedTempFolderStillLeavesOneInstance()
    {
        QFETCH(QString, planted);
        if (!isRoot())
            QSKIP("needs root to act as another user");
        EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
        EnvironmentGuard tmpGuard("TMPDIR");
        EnvironmentGuard sessionGuard("XDG_SESSION_ID");
        QTemporaryDir base;
        // QTemporaryDir keeps others out; the added search permission lets nobody reach the tmp
        // folder inside.
        QVERIFY(
            QFile::setPermissions(base.path(), QFile::permissions(base.path()) | QFile::ExeOther));
        const QString tmp = base.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(tmp));
        // The usual mode of a shared temp folder: anyone may create entries, but the sticky bit
        // keeps users from removing each other's.
        QCOMPARE(::chmod(encoded(tmp).constData(), 01777), 0);
        const QString folder = tmp + QStringLiteral("/kelvaro-") + QString::number(::getuid());
        QVERIFY(runAsNobody(planted, { folder }));
        const struct stat before = statOf(folder);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", encoded(tmp));
        // The session id goes into the socket name, so an id unique to this run keeps these starts
        // from meeting any others.
        qputenv("XDG_SESSION_ID", abstractName("planted").toLatin1());

        Child first(instanceArgs(QStringLiteral("-")));
        QVERIFY(first.waitForLine("became"));
        Child second(instanceArgs(QStringLiteral("-")));
        // Waiting for all three outcomes lets a wrong one fail at once by name and not by running
        // out of time.
        QCOMPARE(second.waitForAny({ "became", "handed-over", "alone" }), "handed-over");
        QVERIFY(first.waitForLine("restored"));
        QVERIFY(first.finish());

        // The planted name is left as it was, and nothing was put into it.
        const struct stat after = statOf(folder);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_mode, before.st_mode);
        // In the link row lstat reports the link itself, so there is no folder to list.
        if (S_ISDIR(after.st_mode))
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                QStringList());
    }

    void simultaneousStartsLeaveOneInstance_data()
    {
        QTest::addColumn<bool>("abstract");
        QTest::newRow("socket file") << false;
        QTest::newRow("abstract name") << true;
    }

    void simultaneousStartsLeaveOneInstance()
    {
        QFETCH(bool, abstract);
        EnvironmentGuard runtimeGuard("XDG_RUNTIME_DIR");
        EnvironmentGuard tmpGuard("TMPDIR");
        EnvironmentGuard sessionGuard("XDG_SESSION_ID");
        QTemporaryDir tmp;
        if (abstract) {
            // A file where the folder would go: the starts take the abstract name.
            QFile blocker(tmp.filePath(QStringLiteral("kelvaro-%1").arg(::getuid())));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            qunsetenv("XDG_RUNTIME_DIR");
            qputenv("TMPDIR", encoded(tmp.path()));
            qputenv("XDG_SESSION_ID", abstractName("simultaneous").toLatin1());
        }
        constexpr int starts = 4;
        // A race may go well by chance, so it is run five times.
        for (int round = 0; round < 5; ++round) {
            // A new folder for each round. With the abstract name it holds just the fifo, and the
            // name itself is used again in the next round.
            QTemporaryDir dir;
            const QString fifo = dir.filePath(QStringLiteral("go"));
            QCOMPARE(::mkfifo(encoded(fifo).constData(), 0600), 0);
            std::vector<std::unique_ptr<Child>> children;
            for (int i = 0; i < starts; ++i)
                children.push_back(std::make_unique<Child>(
                    instanceArgs(abstract ? QStringLiteral("-") : dir.path(), fifo)));
            // All starts have to be up before the signal, else the first could be done before the
            // last one begins.
            for (const auto &child : children)
                QVERIFY(child->waitForLine("waiting"));
            // One open releases every child blocked on the fifo. The descriptor stays open until
            // all outcomes are in, so a child that has said "waiting" but not yet opened its end
            // still finds a writer.
            const int go = ::open(encoded(fifo).constData(), O_WRONLY);
            QVERIFY(go >= 0);

            QByteArrayList outcomes;
            Child *instance = nullptr;
            for (const auto &child : children) {
                outcomes.append(child->waitForAny({ "became", "handed-over", "alone" }));
                if (outcomes.last() == "became")
                    instance = child.get();
            }
            ::close(go);
            // Also guards the pointer: without a "became" the test returns here, before instance
            // is used.
            QCOMPARE(outcomes.count("became"), 1);
            // The other three have to have reached the winner; "alone" is not accepted from any of
            // them.
            QCOMPARE(outcomes.count("handed-over"), starts - 1);
            // Matches the claims with the winner's own count: three starts handed over, so three
            // times "restored".
            QVERIFY(instance->waitForLine("restored", starts - 1));
            // Ends the winner before the next round, which with an abstract name would otherwise
            // find it still listening.
            QVERIFY(instance->finish());
        }
    }
};

// Written out in place of a QTest main macro, because a child must take its role before any test
// runs.
int main(int argc, char **argv)
{
    // Needed in each mode: children run its event loop, and Child asks it for the path of this
    // binary.
    QCoreApplication app(argc, argv);
    // Drops the program and the mode, so "--child-request /tmp/x same" leaves "/tmp/x" and "same"
    // for childRequest.
    const QStringList args = app.arguments().mid(2);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--child-instance"))
        return childInstance(args);
    if (mode == QLatin1String("--child-responder"))
        return childResponder(args);
    if (mode == QLatin1String("--child-request"))
        return childRequest(args);
    // Other arguments, such as the name of a test function, match no mode and go on to QTest
    // unchanged.
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
