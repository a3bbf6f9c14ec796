// The Setup dialog against the real power-profiles-daemon on a private system bus started by
// tools/power-env.sh: the profiles it offers, and the GUIDs an accepted setup leaves in kelvo.ini.

#include "appdialogs.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "mainwindow.h"
#include "platform.h"
#include "syssetup.h"

#include <QApplication>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Drives the real Setup dialog and main window inside this process and checks their effect from
// outside, in kelvo.ini and in the daemon. initTestCase starts the private bus and puts its
// address into this process's environment. That has to happen before the first systemBus() call,
// since Qt makes that connection once and shares it from then on. The platform built there serves
// both tests. activeProfile asks the daemon directly over D-Bus, so it does not depend on the
// classes being tested.
const int kTimeoutMs = 30000;

// The schemes of the daemon's profiles, worked out independently of the code under test.
const QUuid kPerformance(QStringLiteral("{edaf1955-3ab4-5541-ac84-89913dd4d4ce}"));
const QUuid kBalanced(QStringLiteral("{f2875d9e-50dc-55a1-a584-ed0ff7276422}"));
const QUuid kPowerSaver(QStringLiteral("{68e9bd26-284b-52b8-9c2a-2be08773c47e}"));

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class TestSetupIntegration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void offersTheDaemonsProfiles();
    void setupNeededAtStartReachesTheSettingsFile();

private:
    QString activeProfile();

    QTemporaryDir m_state;
    // Tells cleanupTestCase whether there is an environment to stop.
    bool m_started = false;
    std::unique_ptr<Platform> m_platform;
};

void TestSetupIntegration::initTestCase()
{
    QVERIFY(m_state.isValid());
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), m_state.path() });
    QVERIFY(env.waitForFinished(2 * kTimeoutMs));
    QVERIFY2(env.exitStatus() == QProcess::NormalExit && env.exitCode() == 0,
        env.readAllStandardError().constData());
    // Set before the output is checked: if a check below fails, cleanupTestCase still runs and
    // must stop what the script started.
    m_started = true;
    const QByteArray out = env.readAllStandardOutput().trimmed();
    const QByteArray prefix = "DBUS_SYSTEM_BUS_ADDRESS=";
    // Cutting off the prefix by its length, 24 bytes, keeps any further '=' that belongs to the
    // address, as in unix:path=/x.
    QVERIFY2(out.startsWith(prefix), out.constData());
    // Read when the system bus is first used, which is below.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", out.mid(prefix.size()));
    QVERIFY2(!activeProfile().isEmpty(), "power-profiles-daemon does not answer");

    m_platform = createPlatform();
    addDesktopParts(*m_platform);
}

void TestSetupIntegration::cleanupTestCase()
{
    // The platform goes while its bus is still running; the script takes the bus away further
    // down.
    m_platform.reset();
    if (!m_started)
        return;
    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("stop"), m_state.path() });
    env.waitForFinished(kTimeoutMs);
    if (env.exitCode() != 0)
        qWarning("power-env.sh stop: %s", env.readAllStandardError().constData());
}

QString TestSetupIntegration::activeProfile()
{
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("net.hadess.PowerProfiles") << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = QDBusConnection::systemBus().call(get, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return QString();
    // Properties.Get answers with a variant, so the string has to be unwrapped from a QDBusVariant
    // first. An error reply gives an empty string instead.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

// The dialog is never shown, so its constructor alone must have filled the boxes, all four with
// the same entries in the same order.
void TestSetupIntegration::offersTheDaemonsProfiles()
{
    KelvoState state;
    IconProvider icons(QOperatingSystemVersion::Windows10, QIcon());
    SysSetup dialog(nullptr, state, icons, *m_platform);
    const QStringList items = { "N/A", "Balanced", "Performance", "Power Saver" };
    for (const char *name : { "comboBox1", "comboBox2", "comboBox3", "comboBox4" })
        QCOMPARE(itemsOf(dialog.findChild<QComboBox *>(QLatin1String(name))), items);
}

// A first start has no schemes: the main window opens the Setup dialog by itself, and what the
// user accepts there is in kelvo.ini as the daemon's GUIDs; on leaving, Green's profile is set.
void TestSetupIntegration::setupNeededAtStartReachesTheSettingsFile()
{
    QTemporaryDir data;
    QVERIFY(data.isValid());
    // The test ends by expecting power-saver, which would prove nothing if the daemon were already
    // there.
    QVERIFY(activeProfile() != QLatin1String("power-saver"));
    const QString ini = data.filePath(QStringLiteral("kelvo.ini"));
    KelvoState state;
    state.dataFolder = data.path() + QLatin1Char('/');
    state.settingsFilePath = ini;
    state.settings = SharedSettings::open(ini);
    IconProvider icons(m_platform->host->windowsVersion(), m_platform->host->powerOptionsIcon());
    AppDialogs runner(state, *m_platform, icons);

    bool driven = false;
    // Polls from a timer, so it also gets its turn inside a modal dialog's own event loop. 100
    // tries 50 ms apart give the dialog about 5 s to appear, within the 10 s waited for below.
    std::function<void(int)> drive = [&](int triesLeft) {
        auto *dialog = qobject_cast<SysSetup *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (triesLeft > 0)
                QTimer::singleShot(50, [&drive, triesLeft] { drive(triesLeft - 1); });
            return;
        }
        driven = true;
        const auto choose = [dialog](const char *box, const char *text) {
            auto *combo = dialog->findChild<QComboBox *>(QLatin1String(box));
            // findText gives -1 for a missing entry, which clears the box; the GUID comparison
            // below would then fail.
            combo->setCurrentIndex(combo->findText(QLatin1String(text)));
        };
        choose("comboBox1", "Power Saver");
        choose("comboBox2", "Balanced");
        choose("comboBox3", "Performance");
        choose("comboBox4", "Performance");
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButton3"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    };
    auto window
        = std::make_unique<MainWindow>(MainWindowContext(state, *m_platform, icons, runner));
    window->setVisible(true);
    // Queued after setVisible has returned, so the dialog must open later, from the event loop.
    // One run inside setVisible would block there with nothing to press its button.
    QTimer::singleShot(0, [&drive] { drive(100); });
    QTRY_VERIFY_WITH_TIMEOUT(driven, 10000);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    state.settings->syncShared();
    QSettings file(ini, QSettings::IniFormat);
    // In the order of comboBox1 to comboBox4, stored under array entries 1 to 4: "Power Saver" in
    // comboBox1 must be found as Profiles/1/uuid. Comparing as QUuid ignores differences in letter
    // case.
    const QUuid expected[] = { kPowerSaver, kBalanced, kPerformance, kPerformance };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QUuid(file.value(QStringLiteral("Profiles/%1/uuid").arg(i + 1)).toString()),
            expected[i]);
    QCOMPARE(file.value(QStringLiteral("Refresh")).toInt(), 10);

    // Destroying the window is the leaving: comboBox1 held Power Saver, so that profile must be
    // active afterwards.
    window.reset();
    QCOMPARE(activeProfile(), QStringLiteral("power-saver"));
}

QTEST_MAIN(TestSetupIntegration)
#include "tst_setupintegration.moc"
