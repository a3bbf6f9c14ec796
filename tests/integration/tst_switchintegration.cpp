// The command-line switches of the built kelvo against the real power-profiles-daemon on a
// private system bus started by tools/power-env.sh.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <signal.h>

namespace {

// Runs the built kelvo as a child process and judges it from outside, by its exit code, the
// control file kelvo.ctl and the daemon's active profile. initTestCase starts two private buses,
// one with the daemon and one bare, which all tests share. init gives each test a fresh
// KELVARO_ROOT, so files do not carry over, but the daemon's profile does; a test that compares
// the profile therefore sets it first. runKelvo hands root and bus address to the child through
// its environment, while m_bus watches the same daemon from here.
const char *const kService = "net.hadess.PowerProfiles";
const char *const kPath = "/net/hadess/PowerProfiles";
// Relative to KELVARO_ROOT and ending in a slash, so file names are appended directly.
const char *const kDataBelowRoot = "var/lib/Ostrafen Engineering/kelvo/";
const int kTimeoutMs = 30000;

// The scheme GUIDs of the daemon's profiles, worked out independently of the code under test.
QString schemeOf(const QString &profile)
{
    if (profile == QLatin1String("performance"))
        return QStringLiteral("{edaf1955-3ab4-5541-ac84-89913dd4d4ce}");
    if (profile == QLatin1String("balanced"))
        return QStringLiteral("{f2875d9e-50dc-55a1-a584-ed0ff7276422}");
    if (profile == QLatin1String("power-saver"))
        return QStringLiteral("{68e9bd26-284b-52b8-9c2a-2be08773c47e}");
    if (profile == QLatin1String("foreign")) // a well-formed GUID the daemon does not know
        return QStringLiteral("{0b9f6c3e-2a51-4d7e-9c1a-5f3e8d2b7a64}");
    // Any other name, an empty one included, becomes the null GUID, which stands for a level
    // without a scheme.
    return QStringLiteral("{00000000-0000-0000-0000-000000000000}");
}

// Green, Blue, Orange, Red as the settings dialog would store them.
const QStringList kUsualSchemes = { QStringLiteral("power-saver"), QStringLiteral("balanced"),
    QStringLiteral("performance"), QStringLiteral("performance") };

// A file that cannot be opened gives a null array, which compares equal to an empty one. Where the
// difference matters, the tests check for existence separately.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

struct Run
{
    int exitCode = -1;
    // True after a normal exit within the time allowed; a crash, a timeout or a failed start
    // leaves it false. Check it before exitCode, which means nothing otherwise.
    bool finished = false;
    // Standard output and standard error together, as far as they were written when the wait
    // ended.
    QString diagnostics;
};

} // namespace

class TestSwitchIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void switches_data();
    void switches();
    void twoArgumentsStartTheWindowedProgram();
    void unwritableDataFolderRefuses();
    void missingSettingsFile();
    void plantedLinks_data();
    void plantedLinks();
    void controlFileIsAFolder();
    void installedBelowOpt_data();
    void installedBelowOpt();
    void withoutPowerDaemon_data();
    void withoutPowerDaemon();
    void windowedProgramOutlastsASilentBus();

private:
    bool startEnvironment(
        const QString &stateDir, const QStringList &extra, QString *address, QString *error);
    void stopEnvironment(const QString &stateDir);
    // Runs kelvo on a private KELVARO_ROOT; one still running after waitMs is killed.
    Run runKelvo(const QStringList &arguments, const QString &program = QString(KELVO_BINARY),
        const QString &busAddress = QString(), int waitMs = kTimeoutMs);
    QString activeProfile();
    bool setActiveProfile(const QString &profile);
    bool writeSettings(const QStringList &schemes);
    QString dataDir() const
    {
        return m_root->path() + QLatin1Char('/') + QLatin1String(kDataBelowRoot);
    }
    QString controlPath() const { return dataDir() + QLatin1String("kelvo.ctl"); }
    QString settingsPath() const { return dataDir() + QLatin1String("kelvo.ini"); }

    QTemporaryDir m_state;
    // The bare bus has its own state folder, as start and stop find an environment by the folder
    // they are given.
    QTemporaryDir m_bareState;
    QString m_address;
    QString m_bareAddress;
    bool m_started = false;
    bool m_bareStarted = false;
    // Unconnected until initTestCase assigns the real connection; QDBusConnection has no default
    // constructor.
    QDBusConnection m_bus { QString() };
    // Assigning a new one in init deletes the previous test's folder with all it holds.
    std::unique_ptr<QTemporaryDir> m_root; // KELVARO_ROOT of the current test
};

// Runs the script's start command and takes the bus address from its standard output. On success
// it fills address; on failure it fills error, leaves address as it was and returns false. It can
// block for 60 s, twice kTimeoutMs.
bool TestSwitchIntegration::startEnvironment(
    const QString &stateDir, const QStringList &extra, QString *address, QString *error)
{
    QProcess env;
    env.start(QStringLiteral("bash"),
        QStringList { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), stateDir }
            + extra);
    if (!env.waitForFinished(2 * kTimeoutMs) || env.exitStatus() != QProcess::NormalExit
        || env.exitCode() != 0) {
        *error = QStringLiteral("tools/power-env.sh start failed (exit %1): %2")
                     .arg(env.exitCode())
                     .arg(QString::fromLocal8Bit(env.readAllStandardError()));
        // After a timeout the script is still running, so it is ended here before its QProcess is
        // destroyed. After an ordinary failure both calls do nothing.
        env.kill();
        env.waitForFinished();
        return false;
    }
    const QString out = QString::fromLocal8Bit(env.readAllStandardOutput()).trimmed();
    const QString prefix = QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=");
    if (!out.startsWith(prefix)) {
        *error = QStringLiteral("tools/power-env.sh printed no bus address: ") + out;
        return false;
    }
    *address = out.mid(prefix.size());
    return true;
}

// A failed stop is reported as a warning, so it does not fail a run whose tests have passed.
void TestSwitchIntegration::stopEnvironment(const QString &stateDir)
{
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("stop"), stateDir });
    env.waitForFinished(kTimeoutMs);
    if (env.exitCode() != 0)
        qWarning("power-env.sh stop: %s", env.readAllStandardError().constData());
}

void TestSwitchIntegration::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(KELVO_BINARY)).isExecutable(), KELVO_BINARY);
    QVERIFY(m_state.isValid() && m_bareState.isValid());

    QString error;
    // The result is kept before QFAIL leaves the function. If the second environment fails to
    // start, cleanupTestCase still stops the first and skips the other.
    m_started = startEnvironment(m_state.path(), {}, &m_address, &error);
    if (!m_started)
        QFAIL(qPrintable(error));
    // A bus without the power daemon, for the "bare" row of withoutPowerDaemon.
    m_bareStarted = startEnvironment(
        m_bareState.path(), { QStringLiteral("--bus-only") }, &m_bareAddress, &error);
    if (!m_bareStarted)
        QFAIL(qPrintable(error));

    // Connects by explicit address under a name of its own, so this process's environment stays as
    // it is; children get the address from runKelvo.
    m_bus = QDBusConnection::connectToBus(m_address, QStringLiteral("power-env"));
    QVERIFY2(m_bus.isConnected(), qPrintable(m_bus.lastError().message()));
    QVERIFY2(!activeProfile().isEmpty(), "power-profiles-daemon does not answer");
}

void TestSwitchIntegration::cleanupTestCase()
{
    // Let go of the bus before the script stops it.
    QDBusConnection::disconnectFromBus(QStringLiteral("power-env"));
    if (m_bareStarted)
        stopEnvironment(m_bareState.path());
    if (m_started)
        stopEnvironment(m_state.path());
}

void TestSwitchIntegration::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

// Starts program with the given arguments and blocks until it ends or waitMs has passed. An empty
// busAddress means the bus with the daemon. The caller judges the result, so a test that expects
// kelvo to keep running can use it as well.
Run TestSwitchIntegration::runKelvo(
    const QStringList &arguments, const QString &program, const QString &busAddress, int waitMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVARO_ROOT"), m_root->path());
    env.insert(
        QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress.isEmpty() ? m_address : busAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess kelvo;
    kelvo.setProcessEnvironment(env);
    kelvo.setProcessChannelMode(QProcess::MergedChannels);
    kelvo.start(program, arguments);
    Run run;
    // While the child still runs it has no exit status, so the status is asked for after a
    // successful wait.
    run.finished = kelvo.waitForFinished(waitMs) && kelvo.exitStatus() == QProcess::NormalExit;
    run.exitCode = kelvo.exitCode();
    run.diagnostics = QString::fromLocal8Bit(kelvo.readAll());
    // Still running after waitMs. Its output has been read above, and the wait after the kill
    // keeps it from outliving its root folder.
    if (kelvo.state() != QProcess::NotRunning) {
        kelvo.kill();
        kelvo.waitForFinished();
    }
    return run;
}

// Reads the ActiveProfile property through Properties.Get, whose reply wraps the string in a
// variant. An empty string means that the daemon gave no usable reply.
QString TestSwitchIntegration::activeProfile()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QLatin1String(kService) << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

// Properties.Set expects the value as a variant, hence the QDBusVariant. The property is read back
// afterwards, so true means that the daemon now reports the profile asked for.
bool TestSwitchIntegration::setActiveProfile(const QString &profile)
{
    QDBusMessage set = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QLatin1String(kService) << QStringLiteral("ActiveProfile")
        << QVariant::fromValue(QDBusVariant(profile));
    const QDBusMessage reply = m_bus.call(set, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && activeProfile() == profile;
}

// The "Profiles" array as written by hand, so the stored form is checked and not just reused.
bool TestSwitchIntegration::writeSettings(const QStringList &schemes)
{
    QByteArray ini = "[Profiles]\n";
    for (int i = 0; i < schemes.size(); ++i)
        ini += QByteArray::number(i + 1) + "\\uuid=" + schemeOf(schemes.at(i)).toLatin1() + '\n';
    ini += "size=" + QByteArray::number(schemes.size()) + '\n';
    // Also creates the data folder, which init does not, so tests call this before they put other
    // files there.
    return QDir().mkpath(dataDir()) && writeAll(dataDir() + QLatin1String("kelvo.ini"), ini);
}

// A null QByteArray stands for "no control file".
void TestSwitchIntegration::switches_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QStringList>("schemes");
    QTest::addColumn<QByteArray>("controlBefore");
    QTest::addColumn<QString>("profileBefore");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("controlAfter");
    QTest::addColumn<QString>("profileAfter");

    // Default-constructed and so null, unlike an empty array with content "", which would mean an
    // empty control file.
    const QByteArray none;
    // Orange is the third level, so the third usual scheme, performance, must become active. Rows
    // that expect a switch start from a different profile, otherwise it would not show.
    QTest::newRow("/Orange") << "/Orange" << kUsualSchemes << none << "power-saver" << 0
                             << QByteArray("ORANGE") << "performance";
    QTest::newRow("blanks and upper case") << " /RED " << kUsualSchemes << none << "balanced" << 0
                                           << QByteArray("RED") << "performance";
    QTest::newRow("/blue replaces RED") << "/blue" << kUsualSchemes << QByteArray("RED")
                                        << "performance" << 0 << QByteArray("BLUE") << "balanced";
    // The old content is longer than the new: overwriting without truncating would leave REDNGE.
    QTest::newRow("/red truncates ORANGE")
        << "/red" << kUsualSchemes << QByteArray("ORANGE") << "power-saver" << 0
        << QByteArray("RED") << "performance";
    // Green is stored as the absence of the control file, so switching to it removes the file and
    // activates the first scheme.
    QTest::newRow("/green deletes the file") << "/green" << kUsualSchemes << QByteArray("ORANGE")
                                             << "performance" << 0 << none << "power-saver";
    QTest::newRow("/green without a file")
        << "/GREEN" << kUsualSchemes << none << "performance" << 0 << none << "power-saver";
    // An unknown switch ends with 255 and touches neither the control file nor the profile.
    QTest::newRow("/yellow keeps the file")
        << "/yellow" << kUsualSchemes << QByteArray("BLUE") << "performance" << 255
        << QByteArray("BLUE") << "performance";
    QTest::newRow("/yellow writes nothing")
        << "/yellow" << kUsualSchemes << none << "balanced" << 255 << none << "balanced";
    // An empty argument still counts as one argument, so it is refused like an unknown switch and
    // does not open the window.
    QTest::newRow("empty argument") << "" << kUsualSchemes << QByteArray("RED") << "balanced" << 255
                                    << QByteArray("RED") << "balanced";
    QTest::newRow("/red/ is no switch")
        << "/red/" << kUsualSchemes << none << "balanced" << 255 << none << "balanced";

    // The third entry becomes the null GUID. A level without a scheme is no error: the control
    // file is written, the profile stays and the exit code is 0.
    const QStringList orangeWithout = { QStringLiteral("power-saver"), QStringLiteral("balanced"),
        QString(), QStringLiteral("performance") };
    QTest::newRow("level without scheme") << "/orange" << orangeWithout << none << "balanced" << 0
                                          << QByteArray("ORANGE") << "balanced";
    // Red's GUID is valid but unknown to the daemon. The control file is written all the same, and
    // exit code 2 reports that the activation failed.
    const QStringList redForeign = { QStringLiteral("power-saver"), QStringLiteral("balanced"),
        QStringLiteral("balanced"), QStringLiteral("foreign") };
    QTest::newRow("scheme the daemon lacks")
        << "/red" << redForeign << none << "power-saver" << 2 << QByteArray("RED") << "power-saver";
    const QStringList greenWithout = { QString(), QStringLiteral("balanced"),
        QStringLiteral("balanced"), QStringLiteral("performance") };
    QTest::newRow("/green without scheme") << "/green" << greenWithout << QByteArray("RED")
                                           << "performance" << 0 << none << "performance";
    // With size=2, Orange and Red have no entry at all. /red then acts as for a level without a
    // scheme, while /blue takes the second entry, power-saver.
    const QStringList shortArray = { QStringLiteral("balanced"), QStringLiteral("power-saver") };
    QTest::newRow("array of two: Red unset")
        << "/red" << shortArray << none << "power-saver" << 0 << QByteArray("RED") << "power-saver";
    QTest::newRow("array of two: Blue set") << "/blue" << shortArray << none << "performance" << 0
                                            << QByteArray("BLUE") << "power-saver";
}

void TestSwitchIntegration::switches()
{
    QFETCH(QString, argument);
    QFETCH(QStringList, schemes);
    QFETCH(QByteArray, controlBefore);
    QFETCH(QString, profileBefore);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, controlAfter);
    QFETCH(QString, profileAfter);

    QVERIFY(writeSettings(schemes));
    // Comes after writeSettings, which makes the folder this file goes into.
    if (!controlBefore.isNull())
        QVERIFY(writeAll(controlPath(), controlBefore));
    QVERIFY(setActiveProfile(profileBefore));

    const Run run = runKelvo({ argument });
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    QCOMPARE(run.exitCode, exitCode);
    // Existence is compared first, because readAll cannot tell a missing file from an empty one.
    QCOMPARE(QFileInfo::exists(controlPath()), !controlAfter.isNull());
    if (!controlAfter.isNull())
        QCOMPARE(readAll(controlPath()), controlAfter);
    QCOMPARE(activeProfile(), profileAfter);
}

// With a second argument /red is not taken as a switch and the window opens instead. Nothing ends
// it, so runKelvo kills it after 3 s, and finished being false is the expected outcome.
void TestSwitchIntegration::twoArgumentsStartTheWindowedProgram()
{
    QVERIFY(writeSettings(kUsualSchemes));
    const Run run = runKelvo({ QStringLiteral("/red"), QStringLiteral("extra") },
        QStringLiteral(KELVO_BINARY), QString(), 3000);
    // The windowed program stays until the user ends it; here it is killed.
    QVERIFY2(!run.finished,
        qPrintable(QStringLiteral("ended with %1: %2").arg(run.exitCode).arg(run.diagnostics)));
    // /red was not acted on, or the control file would be there.
    QVERIFY(!QFileInfo::exists(controlPath()));
    // Its main window loaded the settings and wrote back the keys the file lacked.
    QSettings ini(dataDir() + QLatin1String("kelvo.ini"), QSettings::IniFormat);
    // writeSettings stores no such key, so the program must have added it.
    QCOMPARE(ini.value(QStringLiteral("GUI/Icons")).toString(), QStringLiteral("yes"));
    QCOMPARE(ini.value(QStringLiteral("Profiles/1/uuid")).toString(), schemeOf("power-saver"));
}

void TestSwitchIntegration::unwritableDataFolderRefuses()
{
    // A plain file where the data folder belongs: root cannot write there either.
    const QString parent = m_root->path() + QLatin1String("/var/lib/Ostrafen Engineering");
    QVERIFY(QDir().mkpath(parent));
    // The file takes the very name of the data folder, so kelvo can neither create that folder nor
    // write inside it.
    QVERIFY(writeAll(parent + QLatin1String("/kelvo"), "not a folder"));
    QVERIFY(setActiveProfile(QStringLiteral("balanced")));

    const Run run = runKelvo({ QStringLiteral("/red") });
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    // Refused with 255 like an unknown switch, before the daemon is asked for anything: the
    // profile below is unchanged.
    QCOMPARE(run.exitCode, 255);
    QVERIFY(QFileInfo(parent + QLatin1String("/kelvo")).isFile());
    QCOMPARE(readAll(parent + QLatin1String("/kelvo")), QByteArray("not a folder"));
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));
}

// writeSettings is not called, so not even the data folder exists and kelvo has to create it.
// Without stored schemes Red has nothing to activate: RED is written, balanced stays and the exit
// code is 0.
void TestSwitchIntegration::missingSettingsFile()
{
    QVERIFY(setActiveProfile(QStringLiteral("balanced")));
    const Run run = runKelvo({ QStringLiteral("/red") });
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(dataDir()).isDir());
    QCOMPARE(readAll(controlPath()), QByteArray("RED"));
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));
}

void TestSwitchIntegration::plantedLinks_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QByteArray>("controlAfter"); // null: no control file

    QTest::newRow("/red over a link to a file") << "/red" << true << QByteArray("RED");
    QTest::newRow("/red over a dangling link") << "/red" << false << QByteArray("RED");
    QTest::newRow("/green removes the link only") << "/green" << true << QByteArray();
}

void TestSwitchIntegration::plantedLinks()
{
    QFETCH(QString, argument);
    QFETCH(bool, targetExists);
    QFETCH(QByteArray, controlAfter);

    QVERIFY(writeSettings(kUsualSchemes));
    const QString victim = m_root->path() + QLatin1String("/victim");
    if (targetExists)
        QVERIFY(writeAll(victim, "precious"));
    // The link stands under the control file's name and points outside the data folder. A write
    // that followed it would change the victim, or create it where it does not exist.
    QVERIFY(QFile::link(victim, controlPath()));

    const Run run = runKelvo({ argument });
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QFileInfo::exists(victim), targetExists);
    if (targetExists)
        QCOMPARE(readAll(victim), QByteArray("precious"));
    const QFileInfo control(controlPath());
    if (controlAfter.isNull()) {
        // exists() follows links and is false for a dangling one, so a leftover link has to be
        // asked for separately.
        QVERIFY(!control.exists() && !control.isSymLink());
    } else {
        QVERIFY(!control.isSymLink());
        QVERIFY(control.isFile());
        QCOMPARE(readAll(controlPath()), controlAfter);
    }
    // Nothing but the settings and the control file is left in the data folder.
    QStringList expected = { QStringLiteral("kelvo.ini") };
    if (!controlAfter.isNull())
        expected << QStringLiteral("kelvo.ctl");
    expected.sort();
    // Hidden names are listed too, so a temporary or lock file left behind would show up here.
    QCOMPARE(QDir(dataDir()).entryList(
                 QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

void TestSwitchIntegration::controlFileIsAFolder()
{
    QVERIFY(writeSettings(kUsualSchemes));
    // A folder under the control file's name makes the write fail for root as well.
    QVERIFY(QDir().mkpath(controlPath()));
    QVERIFY(setActiveProfile(QStringLiteral("balanced")));

    const Run run = runKelvo({ QStringLiteral("/red") });
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    // A switch that changed nothing says so.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.diagnostics.contains(QLatin1String("could not be written")),
        qPrintable(run.diagnostics));
    QVERIFY(QFileInfo(controlPath()).isDir());
    // A control file that could not be written activates nothing, and says so.
    QCOMPARE(activeProfile(), QStringLiteral("balanced"));
    QVERIFY2(run.diagnostics.contains(QStringLiteral("kelvo.ctl could not be written")),
        qPrintable(run.diagnostics));
}

void TestSwitchIntegration::installedBelowOpt_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("expectedDataDir");

    // A program below opt keeps its data below var/lib under the same subfolders: opt/Acme/Kelvo
    // gives var/lib/Acme/Kelvo/. The next row shows that the case of opt does not matter.
    QTest::newRow("vendor folder") << "opt/Acme/Kelvo"
                                   << "var/lib/Acme/Kelvo/";
    QTest::newRow("prefix in other case") << "OPT/Acme"
                                          << "var/lib/Acme/";
    // Elsewhere the place of the program has no influence and the usual data folder is used.
    QTest::newRow("outside opt") << "usr/local/bin" << kDataBelowRoot;
}

void TestSwitchIntegration::installedBelowOpt()
{
    QFETCH(QString, programDir);
    QFETCH(QString, expectedDataDir);

    const QString dir = m_root->path() + QLatin1Char('/') + programDir;
    QVERIFY(QDir().mkpath(dir));
    const QString program = dir + QLatin1String("/kelvo");
    // The data folder follows from where the program lies, so a copy is run from there.
    // QFile::copy keeps the permissions, and with them the right to execute.
    QVERIFY(QFile::copy(QStringLiteral(KELVO_BINARY), program));

    const Run run = runKelvo({ QStringLiteral("/blue") }, program);
    QVERIFY2(run.finished, qPrintable(run.diagnostics));
    // There are no settings here, so /blue has no scheme to activate and still succeeds.
    QCOMPARE(run.exitCode, 0);
    const QString expected = m_root->path() + QLatin1Char('/') + expectedDataDir;
    QCOMPARE(readAll(expected + QLatin1String("kelvo.ctl")), QByteArray("BLUE"));
}

void TestSwitchIntegration::withoutPowerDaemon_data()
{
    QTest::addColumn<QString>("bus");
    QTest::newRow("bus without power service") << "bare";
    QTest::newRow("no system bus at all") << "none";
    QTest::newRow("bus that accepts and never answers") << "silent";
}

void TestSwitchIntegration::withoutPowerDaemon()
{
    QFETCH(QString, bus);
    QVERIFY(writeSettings(kUsualSchemes));
    // Taken before the first run, for the comparison after both switches.
    const QByteArray settingsBefore = readAll(settingsPath());
    // A socket that is listened on but never served: connections are taken, nothing answers.
    QLocalServer silent;
    // Listening is enough: the system completes connections to the socket while this process is
    // blocked in runKelvo and accepts none of them.
    if (bus == QLatin1String("silent"))
        QVERIFY(silent.listen(m_root->path() + QLatin1String("/silent-bus")));
    // "bare" is a working bus without the service, "silent" the socket above, and "none" a path
    // where no socket was made.
    const QString address = bus == QLatin1String("bare") ? m_bareAddress
        : bus == QLatin1String("silent")
        ? QStringLiteral("unix:path=") + silent.fullServerName()
        : QStringLiteral("unix:path=") + m_root->path() + QLatin1String("/no-bus-here");

    // The order matters: /red creates the control file that /green then has to delete.
    for (const QString &argument : { QStringLiteral("/red"), QStringLiteral("/green") }) {
        QElapsedTimer clock;
        clock.start();
        const Run run = runKelvo({ argument }, QStringLiteral(KELVO_BINARY), address);
        QVERIFY2(run.finished, qPrintable(run.diagnostics));
        // A switch ends within seconds whatever the bus does.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The control file is as asked; the scheme could not be activated.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.diagnostics.contains(QLatin1String("could not be activated")),
            qPrintable(run.diagnostics));
        if (argument == QLatin1String("/red"))
            QCOMPARE(readAll(controlPath()), QByteArray("RED"));
        else
            QVERIFY(!QFileInfo::exists(controlPath()));
    }
    // The stored schemes are the user's setup: nothing is forgotten while nobody can tell.
    QCOMPARE(readAll(settingsPath()), settingsBefore);
}

// The windowed program asks the bus for the session and the power service on its main thread: a
// bus that takes connections and never answers must not freeze it nor keep it from ending.
void TestSwitchIntegration::windowedProgramOutlastsASilentBus()
{
    // Leaves out the Icons key, whose appearance later shows that the window is up.
    QVERIFY(writeSettings(kUsualSchemes));
    QLocalServer silent;
    QVERIFY(silent.listen(m_root->path() + QLatin1String("/silent-bus")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVARO_ROOT"), m_root->path());
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + silent.fullServerName());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Started here and not through runKelvo, which blocks until the end: this test has to look at
    // the file and send a signal while kelvo runs.
    QProcess kelvo;
    kelvo.setProcessEnvironment(env);
    kelvo.setProcessChannelMode(QProcess::MergedChannels);
    kelvo.start(QStringLiteral(KELVO_BINARY), {});
    QVERIFY(kelvo.waitForStarted());

    // Its main window is up: it wrote back the keys the settings lacked.
    const QString ini = dataDir() + QLatin1String("kelvo.ini");
    // The file is read afresh on each try. Waiting runs the event loop, so the server may now
    // accept connections, but still nothing reads from them or replies.
    QTRY_VERIFY_WITH_TIMEOUT(readAll(ini).contains("Icons=yes"), 15000);
    // Its checks keep running past the bus's time limits, and it still ends when asked to.
    QTest::qWait(3000);
    QCOMPARE(kelvo.state(), QProcess::Running);
    ::kill(pid_t(kelvo.processId()), SIGTERM);
    // The result is kept and checked after the clean-up, because a failing QVERIFY returns at once
    // and would leave kelvo running.
    const bool ended = kelvo.waitForFinished(10000);
    if (!ended) {
        kelvo.kill();
        kelvo.waitForFinished();
    }
    QVERIFY2(ended, kelvo.readAll().constData());
    // A process that SIGTERM itself had killed would be reported as CrashExit, so NormalExit shows
    // that kelvo handled the signal and left in its own way.
    QCOMPARE(kelvo.exitStatus(), QProcess::NormalExit);
}

// The test shows no window of its own and needs no QApplication; kelvo gets its offscreen platform
// through the environment.
QTEST_GUILESS_MAIN(TestSwitchIntegration)
#include "tst_switchintegration.moc"
