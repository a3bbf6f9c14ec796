// The engine in the main window: checks sent as timer ticks, the level applied, forced from the
// tray menu, the session leaving the console and the scheme left behind at the end.

#include "mainwindowbench.h"

#include <QAbstractEventDispatcher>

namespace {

const QUuid green(kGreen);
const QUuid blue(kBlue);
const QUuid red(kRed);
const QString kBalloon = QStringLiteral("Kelvaro|Power schemes have been changed.\nPlease check "
                                        "your setup.|%1|10000")
                             .arg(int(QSystemTrayIcon::Critical));

// The period the window's check timer was started with; 0 when none runs.
int checkInterval(ProbeWindow *window)
{
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(window);
    for (const auto &timer : timers)
        if (timer.timerId == window->scanTimerId)
            return timer.interval;
    return 0;
}

} // namespace

class TestMainWindowEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkTimerPeriod_data();
    void checkTimerPeriod();
    void sameLevelActivatesOnce();
    void failingLevelShowsOneBalloon_data();
    void failingLevelShowsOneBalloon();
    void noBalloonWhileBuilding();
    void acceptedSetupAppliesTheLevelInForce_data();
    void acceptedSetupAppliesTheLevelInForce();
    void forcedLevelStopsChecks();
    void forcedLevelLosingItsSchemeEnds();
    void inactiveSession();
    void exitRestoresOnce();
    void levelChangesHold();
    void otherProgramsHoldIsLeft();
    void holdEndedByHandPausesUntilTheLevelChanges();
    void failedHoldShowsTheBalloon();
};

void TestMainWindowEngine::checkTimerPeriod_data()
{
    QTest::addColumn<int>("refresh");
    QTest::addColumn<int>("interval");
    QTest::newRow("10 s") << 10 << 10000;
    QTest::newRow("5 min") << 300 << 300000;
    // A hand-edited 0 (or 65536, which wraps to 0) would check in a busy loop.
    QTest::newRow("0: one minute") << 0 << 60000;
    QTest::newRow("65536: one minute") << 65536 << 60000;
}

void TestMainWindowEngine::checkTimerPeriod()
{
    QFETCH(int, refresh);
    QFETCH(int, interval);
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }), kGreen, refresh);
    ProbeWindow *window = bench.open();
    QCOMPARE(checkInterval(window), interval);
    // The file keeps what the user wrote.
    QCOMPARE(bench.stored(QStringLiteral("Refresh")).toInt(), refresh);
}

void TestMainWindowEngine::sameLevelActivatesOnce()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    // Building the window applies Green.
    QCOMPARE(bench.power->activated, QList<QUuid> { green });

    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.check();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red }));
    QCOMPARE(window->currentLevel, Level::Red);
    // Each check asks each question once; the foreground window only matters to an application
    // listed for the foreground alone.
    QCOMPARE(bench.processes->asked, 2);
    QCOMPARE(bench.foreground->asked, 0);
    QCOMPARE(bench.session->asked, 2);

    bench.run({});
    bench.check();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red, green }));
    QVERIFY(window->balloons.isEmpty());
}

void TestMainWindowEngine::failingLevelShowsOneBalloon_data()
{
    QTest::addColumn<QString>("orangeScheme");
    QTest::addColumn<long>("result");
    QTest::newRow("level without scheme") << QString() << 0L;
    QTest::newRow("system refuses the scheme") << kRed << 5L;
}

void TestMainWindowEngine::failingLevelShowsOneBalloon()
{
    QFETCH(QString, orangeScheme);
    QFETCH(long, result);
    MainWindowBench bench;
    bench.orangeScheme = orangeScheme;
    bench.writeIni({ { QStringLiteral("edit.exe"), 2, true } });
    ProbeWindow *window = bench.open();
    bench.power->result = result;

    bench.run({ QStringLiteral("edit.exe") });
    bench.check();
    QCOMPARE(window->balloons, QStringList { kBalloon });
    QCOMPARE(window->currentLevel, Level::Orange);
    bench.check();
    QCOMPARE(window->balloons.size(), 1);

    // Only after another level it is tried, and reported, again.
    bench.power->result = 0;
    bench.run({});
    bench.check();
    bench.power->result = result;
    bench.run({ QStringLiteral("edit.exe") });
    bench.check();
    QCOMPARE(window->balloons, (QStringList { kBalloon, kBalloon }));
}

void TestMainWindowEngine::noBalloonWhileBuilding()
{
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }), kGone);
    ProbeWindow *window = bench.open();
    // Green has no scheme: nothing is activated, and the icon was not yet there to tell.
    QVERIFY(bench.power->activated.isEmpty());
    QCOMPARE(window->currentLevel, Level::Green);
    QVERIFY(window->balloons.isEmpty());
}

void TestMainWindowEngine::acceptedSetupAppliesTheLevelInForce_data()
{
    QTest::addColumn<QString>("greenAtStart");
    QTest::addColumn<QList<QUuid>>("beforeSetup");
    // The first start: Green has no scheme until the Setup dialog, which opens by itself.
    QTest::newRow("first setup") << kGone << QList<QUuid>();
    QTest::newRow("Green bound anew") << kGreen << QList<QUuid> { green };
}

void TestMainWindowEngine::acceptedSetupAppliesTheLevelInForce()
{
    QFETCH(QString, greenAtStart);
    QFETCH(QList<QUuid>, beforeSetup);
    MainWindowBench bench;
    bench.writeIni(namedApps({ QStringLiteral("game.exe") }), greenAtStart);
    bench.dialogs.setupAnswer = [&] {
        bench.state.profiles[Level::Green].guid = blue;
        return true;
    };
    ProbeWindow *window = bench.open();
    QCOMPARE(bench.power->activated, beforeSetup);
    if (!bench.dialogs.calls.contains(QStringLiteral("setup")))
        bench.button("setupButton")->click();
    QTRY_COMPARE(bench.dialogs.calls, QStringList { QStringLiteral("setup") });

    // Green's new scheme is active at once, not only once the level changes.
    QCOMPARE(bench.power->activated, beforeSetup + QList<QUuid> { blue });
    QCOMPARE(window->currentLevel, Level::Green);
    QVERIFY(window->balloons.isEmpty());
}

void TestMainWindowEngine::forcedLevelStopsChecks()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("mail.exe"), 1, true } });
    ProbeWindow *window = bench.open();
    QAction *redEntry = bench.action("redAction");

    redEntry->trigger();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red }));
    QVERIFY(redEntry->isChecked());
    QCOMPARE(window->scanTimerId, 0);

    // The same entry again: Green at once, checks resume.
    redEntry->trigger();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red, green }));
    QVERIFY(!redEntry->isChecked());
    QVERIFY(window->scanTimerId != 0);
    bench.run({ QStringLiteral("mail.exe") });
    bench.check();
    QCOMPARE(bench.power->activated.last(), blue);

    // Another entry moves the check mark.
    redEntry->trigger();
    bench.action("blueAction")->trigger();
    QVERIFY(!redEntry->isChecked());
    QVERIFY(bench.action("blueAction")->isChecked());
    QCOMPARE(window->currentLevel, Level::Blue);
    QCOMPARE(window->scanTimerId, 0);
}

void TestMainWindowEngine::forcedLevelLosingItsSchemeEnds()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("edit.exe"), 2, true } });
    ProbeWindow *window = bench.open();
    QAction *orangeEntry = bench.action("orangeAction");
    orangeEntry->trigger();
    QCOMPARE(window->currentLevel, Level::Orange);

    bench.dialogs.setupAnswer = [&bench] {
        bench.state.profiles[Level::Orange] = SchemeInfo();
        return true;
    };
    bench.button("setupButton")->click();
    QCOMPARE(window->currentLevel, Level::Green);
    QCOMPARE(bench.power->activated.last(), green);
    QVERIFY(!orangeEntry->isChecked());
    QVERIFY(!orangeEntry->isEnabled());
    QCOMPARE(orangeEntry->text(), QStringLiteral("Orange"));
    QVERIFY(window->scanTimerId != 0);
    QVERIFY(window->balloons.isEmpty());
}

void TestMainWindowEngine::inactiveSession()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    QTRY_VERIFY(!window->isVisible());
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(window->currentLevel, Level::Red);

    bench.session->answer = ConsoleSession::State::Inactive;
    bench.check();
    QCOMPARE(bench.power->activated.last(), green);
    QCOMPARE(window->currentLevel, Level::NoLevel);
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusOff).cacheKey());

    // Clicks on the icon and the balloon are ignored; further checks do nothing.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    Q_EMIT tray->messageClicked();
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());
    QVERIFY(bench.dialogs.calls.isEmpty());
    const int activations = bench.power->activated.size();
    const int snapshots = bench.processes->asked;
    bench.check();
    QCOMPARE(bench.power->activated.size(), activations);
    QCOMPARE(bench.processes->asked, snapshots);

    // Back at the console, with a list another instance changed: that same check uses it.
    bench.writeIni({ { QStringLiteral("render.exe"), 1, true } });
    bench.session->answer = ConsoleSession::State::Unknown;
    bench.check();
    QCOMPARE(window->currentLevel, Level::Blue);
    QCOMPARE(bench.power->activated.last(), blue);
    QCOMPARE(bench.pictureOf(0, 1), QStringLiteral("blue"));
}

void TestMainWindowEngine::exitRestoresOnce()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.writeControlFile("BLUE");
    bench.power->activated.clear();

    window->restoreSchemeOnExit();
    QCOMPARE(bench.power->activated, QList<QUuid> { blue });
    QCOMPARE(window->scanTimerId, 0);
    // The picture and level stay until the program ends.
    QCOMPARE(window->currentLevel, Level::Red);
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QVERIFY(tray->isVisible());

    bench.window.reset();
    QCOMPARE(bench.power->activated, QList<QUuid> { blue });
}

// Where the system holds schemes, Blue to Red are held with the level and the winning program
// as the reason; Green, the start and the exit are written as ever.
void TestMainWindowEngine::levelChangesHold()
{
    MainWindowBench bench;
    bench.power->holdable = { blue, red };
    bench.writeIni(
        { { QStringLiteral("render.exe"), 3, true }, { QStringLiteral("mail"), 1, true } });
    ProbeWindow *window = bench.open();
    QCOMPARE(bench.power->activated, QList<QUuid> { green });

    bench.run({ QStringLiteral("mail") });
    bench.check();
    bench.run({ QStringLiteral("mail"), QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(bench.power->holds,
        (QStringList { blue.toString() + QStringLiteral("|Blue: mail"),
            red.toString() + QStringLiteral("|Red: render.exe") }));
    QCOMPARE(bench.power->held, red);
    QCOMPARE(bench.power->activated, QList<QUuid> { green });

    bench.run({});
    bench.check();
    QCOMPARE(bench.power->held, QUuid());
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, green }));

    // A forced level names no program.
    window->findChild<QAction *>(QStringLiteral("redAction"))->trigger();
    QCOMPARE(bench.power->holds.last(), red.toString() + QStringLiteral("|Red"));

    bench.writeControlFile("BLUE");
    window->restoreSchemeOnExit();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, green, blue }));
    QCOMPARE(bench.power->held, QUuid());
}

// Writing Green's scheme would end another program's hold (a launcher's, the desktop's
// power-saver on low battery): while one is in force, kelvo only ends its own.
void TestMainWindowEngine::otherProgramsHoldIsLeft()
{
    MainWindowBench bench;
    bench.power->holdable = { blue, red };
    bench.power->others = true;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    // The start's Green is written all the same.
    ProbeWindow *window = bench.open();
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(bench.power->held, red);
    bench.run({});
    bench.check();
    QCOMPARE(window->currentLevel, Level::Green);
    QCOMPARE(bench.power->held, QUuid());
    QCOMPARE(bench.power->activated, QList<QUuid> { green });
    QVERIFY(window->balloons.isEmpty());

    // The session leaving the console ends the hold the same way.
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.session->answer = ConsoleSession::State::Inactive;
    bench.check();
    QCOMPARE(window->currentLevel, Level::NoLevel);
    QCOMPARE(bench.power->held, QUuid());
    QCOMPARE(bench.power->activated, QList<QUuid> { green });
}

void TestMainWindowEngine::holdEndedByHandPausesUntilTheLevelChanges()
{
    MainWindowBench bench;
    bench.power->holdable = { blue, red };
    bench.writeIni(
        { { QStringLiteral("render.exe"), 3, true }, { QStringLiteral("mail"), 1, true } });
    ProbeWindow *window = bench.open();
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QVERIFY(tray->toolTip().isEmpty());
    bench.run({ QStringLiteral("mail"), QStringLiteral("render.exe") });
    bench.check();

    bench.power->endHoldByHand();
    QCOMPARE(tray->toolTip(),
        QStringLiteral("Kelvaro: a power profile was chosen by hand.\n"
                       "Automatic switching resumes when the level changes."));
    bench.check();
    bench.check();
    QCOMPARE(bench.power->holds.size(), 1);
    QCOMPARE(bench.power->activated, QList<QUuid> { green });

    bench.run({ QStringLiteral("mail") });
    bench.check();
    QCOMPARE(bench.power->held, blue);
    QVERIFY(tray->toolTip().isEmpty());

    // A window that is gone hears nothing.
    bench.window.reset();
    QVERIFY(!bench.power->holdEnded);
}

void TestMainWindowEngine::failedHoldShowsTheBalloon()
{
    MainWindowBench bench;
    bench.power->holdable = { blue, red };
    bench.power->holdFailure = PowerSwitch::HoldResult::Failed;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(window->balloons, QStringList { kBalloon });
    QCOMPARE(window->currentLevel, Level::Red);
}

QTEST_MAIN(TestMainWindowEngine)
#include "tst_mainwindowengine.moc"
