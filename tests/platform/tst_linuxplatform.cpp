#include "envstrings.h"
#include "fakeplatform.h"
#include "installerchecks.h"
#include "kernelthreads.h"
#include "linuxfolders.h"
#include "platform.h"
#include "powerprofiles.h"
#include "procprocesses.h"
#include "procrunningprogram.h"
#include "schemecatalogue.h"
#include "seconduser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A stand-in process: stat, and optionally an exe link, cmdline and comm.
void addProcess(const QString &root, qint64 pid, const QByteArray &stat, const QString &exe,
    const QByteArray &cmdline, const QByteArray &comm)
{
    const QString dir = root + QLatin1Char('/') + QString::number(pid);
    QVERIFY(QDir().mkpath(dir));
    writeFile(dir + QStringLiteral("/stat"), stat);
    if (!exe.isEmpty())
        QVERIFY(QFile::link(exe, dir + QStringLiteral("/exe")));
    writeFile(dir + QStringLiteral("/cmdline"), cmdline);
    writeFile(dir + QStringLiteral("/comm"), comm);
}

// A command line as /proc/PID/cmdline holds it, written with '|' for each NUL.
QByteArray cmdline(const char *text) { return QByteArray(text).replace('|', '\0'); }

// A full /proc/PID/stat line; the fields after the flags do not matter here.
QByteArray statLine(qint64 pid, const QByteArray &comm, qint64 parentPid, quint64 flags)
{
    const QByteArray id = QByteArray::number(pid);
    return id + " (" + comm + ") S " + QByteArray::number(parentPid) + ' ' + id + ' ' + id
        + " 0 -1 " + QByteArray::number(flags) + " 120 0 0 0 5 3 0 0 20 0 1 0 100 0 0\n";
}

// pid -> program file of one snapshot; {-1: ""} when it fails.
QMap<qint64, QString> listed(const ProcProcesses &processes)
{
    QList<ProcessInfo> list;
    if (!processes.snapshot(&list))
        return { { -1, QString() } };
    QMap<qint64, QString> result;
    for (const ProcessInfo &p : std::as_const(list))
        result.insert(p.pid, p.programFile);
    return result;
}

} // namespace

class TestLinuxPlatform : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_proc;

private Q_SLOTS:
    void folders_data()
    {
        QTest::addColumn<int>("csidl");
        QTest::addColumn<QString>("relative");
        QTest::newRow("common app data") << 35 << "var/lib/";
        QTest::newRow("program files") << 38 << "opt/";
        QTest::newRow("program files x86") << 42 << "opt/";
        QTest::newRow("common programs") << 23 << "usr/local/share/applications/";
        QTest::newRow("common startup") << 24 << "etc/xdg/autostart/";
        QTest::newRow("system") << 37 << "usr/bin/";
        QTest::newRow("unknown") << 5 << QString();
    }

    void folders()
    {
        QFETCH(int, csidl);
        QFETCH(QString, relative);
        const QString expected
            = relative.isEmpty() ? QString() : QStringLiteral("/tmp/root/") + relative;
        QCOMPARE(LinuxFolders(QStringLiteral("/tmp/root")).folderPath(csidl), expected);
        QCOMPARE(LinuxFolders(QStringLiteral("/tmp/root/")).folderPath(csidl), expected);
    }

    // One fake /proc for every snapshot row: what each kind of pid folder gives.
    void initTestCase()
    {
        QVERIFY(m_proc.isValid());
        const QString root = m_proc.path();
        addProcess(root, 10, statLine(10, "firefox", 1, 0x00400100),
            QStringLiteral("/usr/lib/firefox/firefox-bin"), QByteArray("firefox\0-P\0", 11),
            "firefox\n");
        // The name may hold blanks and parentheses, here a kernel thread's fields: the fields
        // are counted from the last ')'.
        addProcess(root, 11, statLine(11, "x) S 2 0 0 0 -1 2097152 (y", 10, 0), QString(),
            QByteArray("/opt/game/My Game.exe\0--fast\0", 30), "My Game.exe\n");
        addProcess(root, 12, statLine(12, "worker", 10, 0), QString(), QByteArray(), "worker\n");
        addProcess(root, 13, statLine(13, "kworker/0:1", 2, 0x04208060), QString(), QByteArray(),
            "kworker/0:1\n");
        addProcess(root, 14, statLine(14, "app", 10, 0),
            QStringLiteral("/opt/app/bin/app (deleted)"), QByteArray("app\0", 4), "app\n");
        // A game under Proton, and a Wine loader that runs no .exe (wineserver's helper).
        addProcess(root, 17, statLine(17, "eldenring.exe", 10, 0),
            QStringLiteral("/home/u/.steam/proton/files/bin/wine64-preloader"),
            cmdline("Z:\\games\\ELDEN RING\\Game\\eldenring.exe|"), "eldenring.exe\n");
        addProcess(root, 18, statLine(18, "wine64", 10, 0), QStringLiteral("/usr/bin/wine64"),
            cmdline("/usr/bin/wine64|--version|"), "wine64\n");
        addProcess(
            root, 2, statLine(2, "kthreadd", 0, 0x00208040), QString(), QByteArray(), "kthreadd\n");
        addProcess(root, 1, statLine(1, "init", 0, 0x00400100), QStringLiteral("/sbin/init"),
            QByteArray(), "init\n");
        // Processes that end while the list is taken: the folder is gone after the directory
        // read, or its files are.
        QVERIFY(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/15")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/16")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/self")));
    }

    void processSnapshot_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QString>("programFile"); // empty: not listed
        QTest::addColumn<qint64>("parentPid");
        QTest::newRow("exe link") << qint64(10) << "firefox-bin" << qint64(1);
        QTest::newRow("argv[0], odd name") << qint64(11) << "My Game.exe" << qint64(10);
        QTest::newRow("comm") << qint64(12) << "worker" << qint64(10);
        QTest::newRow("kernel thread") << qint64(13) << QString() << qint64(0);
        QTest::newRow("program updated while running") << qint64(14) << "app" << qint64(10);
        QTest::newRow("Wine loader: the program it runs")
            << qint64(17) << "eldenring.exe" << qint64(10);
        QTest::newRow("Wine loader without a program") << qint64(18) << "wine64" << qint64(10);
        QTest::newRow("parent 0: kthreadd") << qint64(2) << QString() << qint64(0);
        QTest::newRow("parent 0: init") << qint64(1) << QString() << qint64(0);
        QTest::newRow("folder gone") << qint64(15) << QString() << qint64(0);
        QTest::newRow("files gone") << qint64(16) << QString() << qint64(0);
    }

    void processSnapshot()
    {
        QFETCH(qint64, pid);
        QFETCH(QString, programFile);
        QFETCH(qint64, parentPid);
        QList<ProcessInfo> list { { 99, 1, QStringLiteral("stale") } };
        QVERIFY(ProcProcesses(m_proc.path()).snapshot(&list));
        QCOMPARE(list.size(), 6);
        const auto it = std::find_if(
            list.cbegin(), list.cend(), [&](const ProcessInfo &p) { return p.pid == pid; });
        if (programFile.isEmpty()) {
            QVERIFY(it == list.cend());
            return;
        }
        QVERIFY(it != list.cend());
        QCOMPARE(it->programFile, programFile);
        QCOMPARE(it->parentPid, parentPid);
    }

    // Command lines of Windows programs as /proc shows them: Wine writes the Windows command
    // line over argv, sometimes as one argument.
    void windowsProgramName_data()
    {
        QTest::addColumn<QByteArray>("commandLine");
        QTest::addColumn<QString>("name");
        QTest::newRow("preloader, drive Z")
            << cmdline("Z:\\home\\u\\Games\\eldenring.exe|") << "eldenring.exe";
        QTest::newRow("WoW64 wine, drive C, arguments")
            << cmdline("C:\\Program Files (x86)\\Tool\\Tool.EXE|-silent|") << "Tool.EXE";
        QTest::newRow("wine with a Unix path")
            << cmdline("wine|/opt/games/My Game/setup.exe|") << "setup.exe";
        QTest::newRow("Proton's launcher beside the game")
            << cmdline("C:\\windows\\system32\\steam.exe|Z:\\g\\game.exe|") << "steam.exe";
        QTest::newRow("whole command line, blanks in the path")
            << cmdline("C:\\Program Files\\Ubisoft\\game launcher.exe -windowed|")
            << "game launcher.exe";
        QTest::newRow("quoted command line") << cmdline("\"C:\\Games\\run.exe\" -x|") << "run.exe";
        QTest::newRow(".exe inside a folder name")
            << cmdline("C:\\x.exec\\real.exe|") << "real.exe";
        QTest::newRow("no .exe") << cmdline("/usr/bin/wineserver|-p|") << QString();
        QTest::newRow(".exe alone") << cmdline("C:\\.exe|") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void windowsProgramName()
    {
        QFETCH(QByteArray, commandLine);
        QFETCH(QString, name);
        QCOMPARE(ProcProcesses::windowsProgramName(commandLine), name);
    }

    // The caller must tell "no list" from "no processes".
    void processSnapshotFailure_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty folder") << "empty" << true;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("unreadable") << "unreadable" << false;
    }

    void processSnapshotFailure()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QTemporaryDir dir;
        QString root = dir.path() + QStringLiteral("/proc");
        if (kind == QLatin1String("file"))
            writeFile(root, "1\n");
        else if (kind != QLatin1String("missing"))
            QVERIFY(QDir().mkpath(root));
        if (kind == QLatin1String("unreadable")) {
            if (geteuid() == 0)
                QSKIP("root reads a folder without read permission");
            QVERIFY(QFile::setPermissions(root, QFileDevice::WriteOwner));
        }
        QList<ProcessInfo> list { { 99, 1, QStringLiteral("stale") } };
        QCOMPARE(ProcProcesses(root).snapshot(&list), ok);
        QVERIFY(list.isEmpty());
        QFile::setPermissions(
            root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // One list serves check after check: a program that execs another shows the new name, and
    // a pid taken by a new process is that process, not what the old one's stat said.
    void laterSnapshotsFollowChanges()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        addProcess(root, 20, statLine(20, "launcher", 1, 0), QStringLiteral("/usr/bin/launcher"),
            QByteArray(), "launcher\n");
        addProcess(
            root, 21, statLine(21, "kthread", 2, 0x00208040), QString(), QByteArray(), "kthread\n");
        const ProcProcesses processes(root);
        const auto names = [&processes] {
            QList<ProcessInfo> list;
            QStringList result;
            if (!processes.snapshot(&list))
                return QStringList { QStringLiteral("(no snapshot)") };
            for (const ProcessInfo &p : std::as_const(list))
                result << p.programFile;
            result.sort();
            return result;
        };
        QCOMPARE(names(), QStringList { QStringLiteral("launcher") });

        const QString exe = root + QStringLiteral("/20/exe");
        QVERIFY(QFile::remove(exe));
        QVERIFY(QFile::link(QStringLiteral("/opt/game/game.exe"), exe));
        // The new folder is made before the old one goes, so it cannot reuse its inode.
        addProcess(root, 2100, statLine(21, "player", 20, 0), QStringLiteral("/usr/bin/player"),
            QByteArray(), "player\n");
        QVERIFY(QDir(root + QStringLiteral("/21")).removeRecursively());
        QVERIFY(QDir(root).rename(QStringLiteral("2100"), QStringLiteral("21")));
        QCOMPARE(names(), (QStringList { QStringLiteral("game.exe"), QStringLiteral("player") }));
    }

    // A check reads only the processes it has not seen: a folder that stays (same pid, same
    // inode) is not read again until its next reread, while a pid reused by a new process
    // (new folder, new inode) is read at once, also when the old process's name is cached.
    void knownProcessesAreNotReadAgain()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        const auto folder
            = [&root](qint64 pid) { return root + QLatin1Char('/') + QString::number(pid); };
        const auto relink = [](const QString &link, const QString &target) {
            return QFile::remove(link) && QFile::link(target, link);
        };
        addProcess(root, 40, statLine(40, "editor", 1, 0), QStringLiteral("/usr/bin/editor"),
            QByteArray(), "editor\n");
        addProcess(root, 41, statLine(41, "game.exe", 1, 0),
            QStringLiteral("/opt/proton/bin/wine64-preloader"), cmdline("Z:\\g\\game.exe|"),
            "game.exe\n");
        addProcess(root, 42, statLine(42, "old", 1, 0), QStringLiteral("/usr/bin/old"),
            QByteArray(), "old\n");
        addProcess(root, 43, statLine(43, "ending", 1, 0), QStringLiteral("/usr/bin/ending"),
            QByteArray(), "ending\n");
        // These pids' periodic rereads come after the checks below.
        const ProcProcesses processes(root);
        const QMap<qint64, QString> first { { 40, QStringLiteral("editor") },
            { 41, QStringLiteral("game.exe") }, { 42, QStringLiteral("old") },
            { 43, QStringLiteral("ending") } };
        QCOMPARE(listed(processes), first);
        // The check after a process's first reads its name again.
        QCOMPARE(listed(processes), first);

        // In place, as an exec would: the cache answers.
        QVERIFY(relink(folder(40) + QStringLiteral("/exe"), QStringLiteral("/usr/bin/other")));
        writeFile(folder(41) + QStringLiteral("/cmdline"), cmdline("Z:\\g\\other.exe|"));
        QVERIFY(relink(folder(42) + QStringLiteral("/exe"), QStringLiteral("/usr/bin/stale")));
        // pid 42 reused: the old folder is moved aside first, so the new one gets a new inode.
        QVERIFY(QDir(root).rename(QStringLiteral("42"), QStringLiteral("old42")));
        addProcess(root, 42, statLine(42, "new", 40, 0), QStringLiteral("/usr/bin/new"),
            QByteArray(), "new\n");
        QVERIFY(QDir(folder(43)).removeRecursively());
        const QMap<qint64, QString> cached { { 40, QStringLiteral("editor") },
            { 41, QStringLiteral("game.exe") }, { 42, QStringLiteral("new") } };
        QCOMPARE(listed(processes), cached);
        QList<ProcessInfo> list;
        QVERIFY(processes.snapshot(&list));
        const auto reused = std::find_if(
            list.cbegin(), list.cend(), [](const ProcessInfo &p) { return p.pid == 42; });
        QVERIFY(reused != list.cend());
        QCOMPARE(reused->parentPid, qint64(40));

        // A late exec still shows, within 32 checks.
        const QMap<qint64, QString> execed { { 40, QStringLiteral("other") },
            { 41, QStringLiteral("other.exe") }, { 42, QStringLiteral("new") } };
        QMap<qint64, QString> now;
        for (int checks = 0; checks < 32 && now != execed; ++checks)
            now = listed(processes);
        QCOMPARE(now, execed);
    }

    void realSnapshotSeesThisTest()
    {
        QList<ProcessInfo> list;
        QVERIFY(ProcProcesses().snapshot(&list));
        const qint64 self = QCoreApplication::applicationPid();
        const auto it = std::find_if(
            list.cbegin(), list.cend(), [&](const ProcessInfo &p) { return p.pid == self; });
        QVERIFY(it != list.cend());
        QCOMPARE(it->programFile, QStringLiteral("tst_linuxplatform"));
        for (const ProcessInfo &p : std::as_const(list))
            QVERIFY2(!kernelthreads::isKernelThread(p.pid), qPrintable(p.programFile));
    }

    void oneInstallerAtATime()
    {
        QTemporaryDir root;
        const QString locks = LockFileInstallerLock::lockFolderBelow(root.path());
        QCOMPARE(locks, root.path() + QLatin1String("/run"));
        QCOMPARE(
            LockFileInstallerLock::lockFolderBelow(QStringLiteral("/")), QStringLiteral("/run"));
        auto first = std::make_unique<LockFileInstallerLock>(root.path(), locks);
        LockFileInstallerLock second(root.path(), locks);
        QVERIFY(first->acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(first->acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(QFileInfo::exists(locks + QLatin1String("/Ostrafen Engineering Setup.lock")));
        QVERIFY(!second.acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(second.acquire(QStringLiteral("Another Setup")));
        first.reset();
        LockFileInstallerLock third(root.path(), locks);
        QVERIFY(third.acquire(QStringLiteral("Ostrafen Engineering Setup")));
    }

    // The lock a user may still plant in the shared temporary folder, held by a live process
    // of theirs, blocks nothing; nor is anything written where a link in the lock's place
    // points.
    void plantedLocksBlockNothing()
    {
        QTemporaryDir root;
        QTemporaryDir tmp;
        QVERIFY(root.isValid() && tmp.isValid());
        // As the shared temporary folder: everyone writes, the sticky bit keeps what they make.
        QVERIFY(::chmod(QFile::encodeName(tmp.path()).constData(), 01777) == 0);
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toUtf8());
        qputenv("KELVARO_ROOT", root.path().toUtf8());
        const QString planted = tmp.path() + QLatin1String("/Ostrafen Engineering Setup.lock");
        const QString command = QStringLiteral("sleep 60 & printf '%s\\nsetup\\n%s\\n' $! "
                                               "\"$(hostname)\" > '%1'; wait")
                                    .arg(planted);
        QProcess planter;
        const QString reason = SecondUser::skipReason();
        if (reason.isEmpty()) {
            planter.start(QStringLiteral("setpriv"),
                { QStringLiteral("--reuid=%1").arg(SecondUser::uid()),
                    QStringLiteral("--regid=%1").arg(SecondUser::gid()),
                    QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"),
                    QStringLiteral("-c"), command });
        } else {
            qWarning("%s: the lock is planted by this user", qPrintable(reason));
            planter.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
        }
        QVERIFY(planter.waitForStarted());
        QTRY_VERIFY(QFileInfo(planted).size() > 0);

        const std::unique_ptr<Platform> platform = createPlatform();
        QVERIFY(platform->installerLock->acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(
            QFileInfo::exists(root.path() + QLatin1String("/run/Ostrafen Engineering Setup.lock")));

        // A link planted in place of the lock folder: the lock cannot be taken (and so cannot
        // be told), and nothing appears behind the link.
        QTemporaryDir other;
        const QString linkRoot = other.path() + QLatin1String("/root");
        QVERIFY(QDir().mkpath(linkRoot));
        QVERIFY(QFile::link(tmp.path(), linkRoot + QLatin1String("/run")));
        LockFileInstallerLock behindLink(
            linkRoot, LockFileInstallerLock::lockFolderBelow(linkRoot));
        QVERIFY(behindLink.acquire(QStringLiteral("Another Setup")));
        QVERIFY(!QFileInfo::exists(tmp.path() + QLatin1String("/Another Setup.lock")));

        planter.kill();
        planter.waitForFinished();
        qunsetenv("KELVARO_ROOT");
        qputenv("TMPDIR", oldTmp);
    }

    // Only a process of the very program file counts: a copy of sleep named kelvo elsewhere,
    // started by anyone, does not; the program itself running does, and this process never.
    void applicationRunning()
    {
        QTemporaryDir base;
        const QString installed = base.path() + QLatin1String("/opt/kelvo/kelvo");
        const QString renamed = base.path() + QLatin1String("/home/kelvo");
        const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
        QVERIFY(
            QDir().mkpath(QFileInfo(installed).path()) && QDir().mkpath(QFileInfo(renamed).path()));
        QVERIFY(QFile::copy(sleep, installed) && QFile::copy(sleep, renamed));
        ProcessApplicationPresence presence;
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), installed));

        QProcess other;
        other.start(renamed, { QStringLiteral("60") });
        QVERIFY(other.waitForStarted());
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), installed));
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), QStringLiteral("kelvo")));

        QProcess real;
        real.start(installed, { QStringLiteral("60") });
        QVERIFY(real.waitForStarted());
        QVERIFY(presence.isRunning(QStringLiteral("Kelvaro"), installed));
        // Replaced while it runs, as an upgrade would: still the running program.
        QVERIFY(QFile::remove(installed) && QFile::copy(sleep, installed));
        QVERIFY(presence.isRunning(QStringLiteral("Kelvaro"), installed));
        real.kill();
        real.waitForFinished();
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), installed));
        other.kill();
        other.waitForFinished();

        // This process is never counted.
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"),
            QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()));
    }

    void runningProgramIsThisTest()
    {
        const QString path = ProcRunningProgram().filePath();
        QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QVERIFY(path.endsWith(QStringLiteral("/tst_linuxplatform")));
    }

    // Without a system bus the power service cannot tell which schemes exist: stored choices
    // stay, and the lists are empty.
    void noBusCannotTell()
    {
        QTemporaryDir dir;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + QFile::encodeName(dir.path()) + "/none");
        PowerProfiles power;
        const QUuid balanced = PowerProfiles::profileGuid(QStringLiteral("balanced"));
        FriendlyNameValue value;
        QCOMPARE(power.readFriendlyName(
                     SchemeRoot::User, balanced.toString(QUuid::WithoutBraces), &value),
            SchemeLookup::CannotTell);
        QVERIFY(enumeratePowerSchemes(power, EnvStrings()).isEmpty());
        ProfileTable profiles;
        profiles[Level::Green].guid = balanced;
        profiles[Level::Red].guid = PowerProfiles::profileGuid(QStringLiteral("performance"));
        QVERIFY(validateProfiles(profiles, power, EnvStrings()));
        QCOMPARE(profiles[Level::Green].guid, balanced);
        QCOMPARE(
            profiles[Level::Red].guid, PowerProfiles::profileGuid(QStringLiteral("performance")));
        QVERIFY(power.setActiveScheme(balanced) != 0);
    }
};

QTEST_GUILESS_MAIN(TestLinuxPlatform)
#include "tst_linuxplatform.moc"
