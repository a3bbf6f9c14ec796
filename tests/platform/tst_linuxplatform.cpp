#include "envstrings.h"
#include "fakeplatform.h"
#include "installerchecks.h"
#include "linuxfolders.h"
#include "powerprofiles.h"
#include "procprocesses.h"
#include "procrunningprogram.h"
#include "schemecatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

class TestLinuxPlatform : public QObject
{
    Q_OBJECT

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

    void processSnapshot()
    {
        QTemporaryDir proc;
        const QString root = proc.path();
        addProcess(root, 10, "10 (firefox) S 1 10", QStringLiteral("/usr/lib/firefox/firefox-bin"),
            QByteArray("firefox\0-P\0", 11), "firefox\n");
        // Names may hold blanks and parentheses: the parent is counted from the last ')'.
        addProcess(root, 11, "11 (odd ) (name) S 10 11", QString(),
            QByteArray("/opt/game/My Game.exe\0--fast\0", 30), "My Game.exe\n");
        addProcess(root, 12, "12 (worker) S 10 12", QString(), QByteArray(), "worker\n");
        addProcess(root, 2, "2 (kthreadd) S 0 0", QString(), QByteArray(), "kthreadd\n");
        addProcess(root, 1, "1 (init) S 0 1", QStringLiteral("/sbin/init"), QByteArray(), "init\n");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/self")));

        QList<ProcessInfo> list = ProcProcesses(root).snapshot();
        std::sort(list.begin(), list.end(),
            [](const ProcessInfo &a, const ProcessInfo &b) { return a.pid < b.pid; });
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].programFile, QStringLiteral("firefox-bin"));
        QCOMPARE(list[0].parentPid, 1);
        QCOMPARE(list[1].programFile, QStringLiteral("My Game.exe"));
        QCOMPARE(list[1].parentPid, 10);
        QCOMPARE(list[2].programFile, QStringLiteral("worker"));
    }

    void realSnapshotSeesThisTest()
    {
        const QList<ProcessInfo> list = ProcProcesses().snapshot();
        const qint64 self = QCoreApplication::applicationPid();
        const auto it = std::find_if(
            list.cbegin(), list.cend(), [&](const ProcessInfo &p) { return p.pid == self; });
        QVERIFY(it != list.cend());
        QCOMPARE(it->programFile, QStringLiteral("tst_linuxplatform"));
    }

    void oneInstallerAtATime()
    {
        QTemporaryDir locks;
        auto first = std::make_unique<LockFileInstallerLock>(locks.path());
        LockFileInstallerLock second(locks.path());
        QVERIFY(first->acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(first->acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(!second.acquire(QStringLiteral("Ostrafen Engineering Setup")));
        QVERIFY(second.acquire(QStringLiteral("Another Setup")));
        first.reset();
        LockFileInstallerLock third(locks.path());
        QVERIFY(third.acquire(QStringLiteral("Ostrafen Engineering Setup")));
    }

    void applicationRunning()
    {
        FakeProcessList processes;
        ProcessApplicationPresence presence(processes);
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), QStringLiteral("kelvo")));
        processes.processes.append(
            { QCoreApplication::applicationPid(), 1, QStringLiteral("kelvo") });
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), QStringLiteral("kelvo")));
        processes.processes.append({ 99999, 1, QStringLiteral("kelvo-helper") });
        QVERIFY(!presence.isRunning(QStringLiteral("Kelvaro"), QStringLiteral("kelvo")));
        processes.processes.append({ 99998, 1, QStringLiteral("kelvo") });
        QVERIFY(presence.isRunning(QStringLiteral("Kelvaro"), QStringLiteral("kelvo")));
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
