// The engine as the main window and its tray show it: the check period read from the file, the
// Setup's new schemes, the forced entries, the session leaving the console, the scheme left at
// the end, the tool tip and the balloon.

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
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&window->engine());
    for (const auto &timer : timers)
        if (timer.timerId == window->engine().checkTimerId())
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
    void acceptedSetupAppliesTheLevelInForce_data();
    void acceptedSetupAppliesTheLevelInForce();
    void forcedEntryCarriesTheCheckMark();
    void forcedLevelLosingItsSchemeEnds();
    void inactiveSession();
    void endOfTheWindowRestores();
    void holdEndedByHandShowsInTheToolTip();
    void failureShowsTheBalloon();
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
    QCOMPARE(window->engine().level(), Level::Green);
    QVERIFY(window->balloons.isEmpty());
}

// The engine's rules are tested without a window (tst_enginecontroller); here what the tray
// shows of them.
void TestMainWindowEngine::forcedEntryCarriesTheCheckMark()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("mail.exe"), 1, true } });
    ProbeWindow *window = bench.open();
    QAction *redEntry = bench.action("redAction");

    redEntry->trigger();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red }));
    QVERIFY(redEntry->isChecked());
    QVERIFY(!window->engine().checking());
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusRed).cacheKey());

    // The same entry again ends it.
    redEntry->trigger();
    QVERIFY(!redEntry->isChecked());
    QCOMPARE(window->engine().manualLevel(), PlanLevel(0));

    // Another entry moves the check mark.
    redEntry->trigger();
    bench.action("blueAction")->trigger();
    QVERIFY(!redEntry->isChecked());
    QVERIFY(bench.action("blueAction")->isChecked());
    QCOMPARE(window->engine().level(), Level::Blue);
}

void TestMainWindowEngine::forcedLevelLosingItsSchemeEnds()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("edit.exe"), 2, true } });
    ProbeWindow *window = bench.open();
    QAction *orangeEntry = bench.action("orangeAction");
    orangeEntry->trigger();
    QCOMPARE(window->engine().level(), Level::Orange);

    bench.dialogs.setupAnswer = [&bench] {
        bench.state.profiles[Level::Orange] = SchemeInfo();
        return true;
    };
    bench.button("setupButton")->click();
    QCOMPARE(window->engine().level(), Level::Green);
    QVERIFY(!orangeEntry->isChecked());
    QVERIFY(!orangeEntry->isEnabled());
    QCOMPARE(orangeEntry->text(), QStringLiteral("Orange"));
    QVERIFY(window->engine().checking());
}

void TestMainWindowEngine::inactiveSession()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    QTRY_VERIFY(!window->isVisible());
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.session->answer = ConsoleSession::State::Inactive;
    bench.check();
    QCOMPARE(window->engine().level(), Level::NoLevel);
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusOff).cacheKey());

    // Clicks on the icon and the balloon are ignored.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    Q_EMIT tray->messageClicked();
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());
    QVERIFY(bench.dialogs.calls.isEmpty());

    // Back at the console, with a list another instance changed: the table shows it and that
    // same check uses it.
    bench.writeIni({ { QStringLiteral("render.exe"), 1, true } });
    bench.session->answer = ConsoleSession::State::Unknown;
    bench.check();
    QCOMPARE(window->engine().level(), Level::Blue);
    QCOMPARE(bench.pictureOf(0, 1), QStringLiteral("blue"));
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusBlue).cacheKey());
}

void TestMainWindowEngine::endOfTheWindowRestores()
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
    // The picture stays until the program ends.
    auto *tray = window->findChild<QSystemTrayIcon *>();
    QVERIFY(tray->isVisible());
    QCOMPARE(tray->icon().cacheKey(), bench.icons->icon(IconId::StatusRed).cacheKey());
    bench.window.reset();
    QCOMPARE(bench.power->activated, QList<QUuid> { blue });

    // A window that ends without being asked first leaves the scheme all the same.
    MainWindowBench other;
    other.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    other.open();
    other.writeControlFile("BLUE");
    other.window.reset();
    QCOMPARE(other.power->activated, (QList<QUuid> { green, blue }));
}

void TestMainWindowEngine::holdEndedByHandShowsInTheToolTip()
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
    bench.run({ QStringLiteral("mail") });
    bench.check();
    QVERIFY(tray->toolTip().isEmpty());
}

void TestMainWindowEngine::failureShowsTheBalloon()
{
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("render.exe"), 3, true } });
    ProbeWindow *window = bench.open();
    // The start's Green tells of nothing, even when it fails.
    QVERIFY(window->balloons.isEmpty());
    bench.power->result = 5;
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(window->balloons, QStringList { kBalloon });
}

QTEST_MAIN(TestMainWindowEngine)
#include "tst_mainwindowengine.moc"
