// The engine without a window: checks sent as timer ticks, the level applied and held, forced
// from the tray, the session leaving the console and the scheme left behind at the end. What
// the window would hear is recorded from the signals.

#include "enginecontroller.h"
#include "fakeplatform.h"
#include "kelvostate.h"
#include "platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>

namespace {

const QUuid green(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
const QUuid blue(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));
const QUuid red(QStringLiteral("{33333333-3333-3333-3333-333333333333}"));

// Counts the snapshots taken.
class CountingProcessList : public ProcessList
{
public:
    QList<ProcessInfo> processes;
    mutable int asked = 0;
    bool snapshot(QList<ProcessInfo> *out) const override
    {
        ++asked;
        *out = processes;
        return true;
    }
};

template <typename Base, typename Fake> Fake *adopt(std::unique_ptr<Base> &slot)
{
    auto fake = std::make_unique<Fake>();
    Fake *raw = fake.get();
    slot = std::move(fake);
    return raw;
}

// A fake system, the levels' schemes (Orange and Red share one) and the engine on them, with
// each signal recorded: "level N", "forced N", "failed", "paused", "resumed", "reload".
class EngineBench
{
public:
    QTemporaryDir dir;
    Platform platform;
    FakePowerSwitch *power = adopt<PowerSwitch, FakePowerSwitch>(platform.power);
    CountingProcessList *processes = adopt<ProcessList, CountingProcessList>(platform.processes);
    FakeForegroundWindow *foreground
        = adopt<ForegroundWindow, FakeForegroundWindow>(platform.foreground);
    FakeConsoleSession *session = adopt<ConsoleSession, FakeConsoleSession>(platform.session);
    KelvoState state;
    QStringList reports;
    std::unique_ptr<EngineController> engine;

    EngineBench()
    {
        state.dataFolder = dir.path() + QLatin1Char('/');
        state.profiles = { SchemeInfo { green, QStringLiteral("Quiet") },
            SchemeInfo { blue, QStringLiteral("Balanced") },
            SchemeInfo { red, QStringLiteral("Fast") },
            SchemeInfo { red, QStringLiteral("Fast") } };
        run({});
    }

    // Starts the engine as the window does with a usable list.
    EngineController &open(const AppList &apps)
    {
        state.apps = apps;
        engine = std::make_unique<EngineController>(state, platform);
        EngineController *e = engine.get();
        const auto note = [this](const QString &text) { reports << text; };
        QObject::connect(e, &EngineController::levelChanged,
            [note](PlanLevel level) { note(QStringLiteral("level %1").arg(level)); });
        QObject::connect(e, &EngineController::manualLevelChanged,
            [note](PlanLevel level) { note(QStringLiteral("forced %1").arg(level)); });
        QObject::connect(e, &EngineController::failed, [note] { note(QStringLiteral("failed")); });
        QObject::connect(
            e, &EngineController::holdsPaused, [note] { note(QStringLiteral("paused")); });
        QObject::connect(
            e, &EngineController::holdsResumed, [note] { note(QStringLiteral("resumed")); });
        QObject::connect(
            e, &EngineController::settingsReloadNeeded, [note] { note(QStringLiteral("reload")); });
        e->setChecksAllowed(true);
        e->start();
        e->startChecks();
        return *e;
    }

    // The running processes: an init process and the named programs.
    void run(const QStringList &names)
    {
        processes->processes = { { 1, 0, QStringLiteral("init") }, { 2, 1, QStringLiteral("sh") } };
        qint64 pid = 100;
        for (const QString &name : names)
            processes->processes.append({ pid++, 1, name });
    }

    // One tick of the check timer, as Qt delivers it.
    void check()
    {
        QVERIFY2(engine->checking(), "no check timer runs");
        QTimerEvent tick(engine->checkTimerId());
        QCoreApplication::sendEvent(engine.get(), &tick);
    }

    void writeControlFile(const QByteArray &text)
    {
        QFile file(state.dataFolder + QStringLiteral("kelvo.ctl"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
};

AppList always(const QString &name, int level) { return { { name, level, true } }; }

} // namespace

class TestEngineController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startWritesGreenQuietly_data();
    void startWritesGreenQuietly();
    void sameLevelActivatesOnce();
    void failingLevelIsReportedOnce_data();
    void failingLevelIsReportedOnce();
    void forcedLevelStopsChecks();
    void forcedLevelLosingItsSchemeEnds();
    void inactiveSession();
    void exitRestoresOnce();
    void levelChangesHold();
    void otherProgramsHoldIsLeft();
    void holdEndedByHandPausesUntilTheLevelChanges();
};

void TestEngineController::startWritesGreenQuietly_data()
{
    QTest::addColumn<bool>("greenBound");
    QTest::addColumn<bool>("othersHold");
    QTest::addColumn<long>("result");
    QTest::addColumn<QList<QUuid>>("activated");
    QTest::newRow("written") << true << false << 0L << QList<QUuid> { green };
    // A level change would leave another program's hold alone; the start writes all the same.
    QTest::newRow("written over another's hold") << true << true << 0L << QList<QUuid> { green };
    // Nothing is on screen yet to tell of a failure.
    QTest::newRow("refused") << true << false << 5L << QList<QUuid> { green };
    QTest::newRow("Green without scheme") << false << false << 0L << QList<QUuid>();
}

void TestEngineController::startWritesGreenQuietly()
{
    QFETCH(bool, greenBound);
    QFETCH(bool, othersHold);
    QFETCH(long, result);
    QFETCH(QList<QUuid>, activated);
    EngineBench bench;
    if (!greenBound)
        bench.state.profiles[Level::Green] = SchemeInfo();
    bench.power->holdable = { green, blue, red };
    bench.power->others = othersHold;
    bench.power->result = result;
    EngineController &engine = bench.open(always(QStringLiteral("game.exe"), 3));
    QCOMPARE(bench.power->activated, activated);
    QVERIFY(bench.power->holds.isEmpty());
    QCOMPARE(engine.level(), Level::Green);
    QCOMPARE(bench.reports, QStringList { QStringLiteral("level 0") });
}

void TestEngineController::sameLevelActivatesOnce()
{
    EngineBench bench;
    EngineController &engine = bench.open(always(QStringLiteral("render.exe"), 3));
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.check();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red }));
    QCOMPARE(engine.level(), Level::Red);
    // Each check asks each question once; the foreground window only matters to an application
    // listed for the foreground alone.
    QCOMPARE(bench.processes->asked, 2);
    QCOMPARE(bench.foreground->asked, 0);
    QCOMPARE(bench.session->asked, 2);

    bench.run({});
    bench.check();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red, green }));
    QCOMPARE(bench.reports, (QStringList { "level 0", "level 3", "level 0" }));
}

void TestEngineController::failingLevelIsReportedOnce_data()
{
    QTest::addColumn<bool>("orangeBound");
    QTest::addColumn<long>("result");
    QTest::addColumn<bool>("holdFails");
    QTest::newRow("level without scheme") << false << 0L << false;
    QTest::newRow("system refuses the scheme") << true << 5L << false;
    QTest::newRow("hold refused") << true << 0L << true;
}

void TestEngineController::failingLevelIsReportedOnce()
{
    QFETCH(bool, orangeBound);
    QFETCH(long, result);
    QFETCH(bool, holdFails);
    EngineBench bench;
    if (!orangeBound)
        bench.state.profiles[Level::Orange] = SchemeInfo();
    if (holdFails) {
        bench.power->holdable = { red };
        bench.power->holdFailure = PowerSwitch::HoldResult::Failed;
    }
    EngineController &engine = bench.open(always(QStringLiteral("edit.exe"), 2));
    bench.power->result = result;

    bench.run({ QStringLiteral("edit.exe") });
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("failed")), 1);
    QCOMPARE(engine.level(), Level::Orange);
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("failed")), 1);

    // Only after another level it is tried, and reported, again.
    bench.power->result = 0;
    bench.run({});
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("failed")), 1);
    bench.power->result = result;
    bench.run({ QStringLiteral("edit.exe") });
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("failed")), 2);
}

void TestEngineController::forcedLevelStopsChecks()
{
    EngineBench bench;
    EngineController &engine = bench.open(always(QStringLiteral("mail.exe"), 1));
    bench.reports.clear();

    engine.setManualLevel(Level::Red);
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red }));
    QVERIFY(!engine.checking());

    // The same level again: Green at once, checks resume.
    engine.setManualLevel(Level::Red);
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, red, green }));
    QCOMPARE(engine.manualLevel(), PlanLevel(0));
    QVERIFY(engine.checking());
    bench.run({ QStringLiteral("mail.exe") });
    bench.check();
    QCOMPARE(bench.power->activated.last(), blue);

    // Another level takes the place of the forced one.
    engine.setManualLevel(Level::Red);
    engine.setManualLevel(Level::Blue);
    QCOMPARE(engine.level(), Level::Blue);
    QCOMPARE(engine.manualLevel(), Level::Blue);
    QVERIFY(!engine.checking());
    QCOMPARE(bench.reports,
        (QStringList { "forced 3", "level 3", "forced 0", "level 0", "level 1", "forced 3",
            "level 3", "forced 1", "level 1" }));
}

void TestEngineController::forcedLevelLosingItsSchemeEnds()
{
    EngineBench bench;
    EngineController &engine = bench.open(always(QStringLiteral("edit.exe"), 2));
    engine.setManualLevel(Level::Orange);
    // Another level's scheme going changes nothing.
    bench.state.profiles[Level::Blue] = SchemeInfo();
    engine.profilesChanged();
    QCOMPARE(engine.manualLevel(), Level::Orange);

    bench.state.profiles[Level::Orange] = SchemeInfo();
    engine.profilesChanged();
    QCOMPARE(engine.manualLevel(), PlanLevel(0));
    QCOMPARE(engine.level(), Level::Green);
    QCOMPARE(bench.power->activated.last(), green);
    QVERIFY(engine.checking());
    QVERIFY(!bench.reports.contains(QStringLiteral("failed")));
}

void TestEngineController::inactiveSession()
{
    EngineBench bench;
    EngineController &engine = bench.open(always(QStringLiteral("render.exe"), 3));
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(engine.level(), Level::Red);

    bench.session->answer = ConsoleSession::State::Inactive;
    bench.check();
    QCOMPARE(bench.power->activated.last(), green);
    QCOMPARE(engine.level(), Level::NoLevel);
    QCOMPARE(bench.reports.last(), QStringLiteral("level 255"));

    // Further checks do nothing.
    const int activations = bench.power->activated.size();
    const int snapshots = bench.processes->asked;
    bench.check();
    QCOMPARE(bench.power->activated.size(), activations);
    QCOMPARE(bench.processes->asked, snapshots);
    QVERIFY(!bench.reports.contains(QStringLiteral("reload")));

    // Back at the console, with a list another instance changed: that same check uses it.
    QObject::connect(&engine, &EngineController::settingsReloadNeeded,
        [&bench] { bench.state.apps = always(QStringLiteral("render.exe"), 1); });
    bench.session->answer = ConsoleSession::State::Unknown;
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("reload")), 1);
    QCOMPARE(engine.level(), Level::Blue);
    QCOMPARE(bench.power->activated.last(), blue);
    bench.check();
    QCOMPARE(bench.reports.count(QStringLiteral("reload")), 1);
}

void TestEngineController::exitRestoresOnce()
{
    EngineBench bench;
    EngineController &engine = bench.open(always(QStringLiteral("render.exe"), 3));
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.writeControlFile("BLUE");
    bench.power->activated.clear();
    bench.reports.clear();

    engine.restoreSchemeOnExit();
    QCOMPARE(bench.power->activated, QList<QUuid> { blue });
    QVERIFY(!engine.checking());
    // The level, and with it the picture, stays until the program ends.
    QCOMPARE(engine.level(), Level::Red);
    QVERIFY(bench.reports.isEmpty());

    engine.restoreSchemeOnExit();
    bench.engine.reset();
    QCOMPARE(bench.power->activated, QList<QUuid> { blue });
}

// Where the system holds schemes, Blue to Red are held with the level and the winning program
// as the reason; Green, the start and the exit are written as ever.
void TestEngineController::levelChangesHold()
{
    EngineBench bench;
    bench.power->holdable = { blue, red };
    EngineController &engine = bench.open(
        { { QStringLiteral("render.exe"), 3, true }, { QStringLiteral("mail"), 1, true } });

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
    engine.setManualLevel(Level::Red);
    QCOMPARE(bench.power->holds.last(), red.toString() + QStringLiteral("|Red"));

    bench.writeControlFile("BLUE");
    engine.restoreSchemeOnExit();
    QCOMPARE(bench.power->activated, (QList<QUuid> { green, green, blue }));
    QCOMPARE(bench.power->held, QUuid());
}

// Writing Green's scheme would end another program's hold (a launcher's, the desktop's
// power-saver on low battery): while one is in force, kelvo only ends its own.
void TestEngineController::otherProgramsHoldIsLeft()
{
    EngineBench bench;
    bench.power->holdable = { blue, red };
    bench.power->others = true;
    EngineController &engine = bench.open(always(QStringLiteral("render.exe"), 3));
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    QCOMPARE(bench.power->held, red);
    bench.run({});
    bench.check();
    QCOMPARE(engine.level(), Level::Green);
    QCOMPARE(bench.power->held, QUuid());
    QCOMPARE(bench.power->activated, QList<QUuid> { green });
    QVERIFY(!bench.reports.contains(QStringLiteral("failed")));

    // The session leaving the console ends the hold the same way.
    bench.run({ QStringLiteral("render.exe") });
    bench.check();
    bench.session->answer = ConsoleSession::State::Inactive;
    bench.check();
    QCOMPARE(engine.level(), Level::NoLevel);
    QCOMPARE(bench.power->held, QUuid());
    QCOMPARE(bench.power->activated, QList<QUuid> { green });
}

void TestEngineController::holdEndedByHandPausesUntilTheLevelChanges()
{
    EngineBench bench;
    bench.power->holdable = { blue, red };
    bench.open({ { QStringLiteral("render.exe"), 3, true }, { QStringLiteral("mail"), 1, true } });
    bench.run({ QStringLiteral("mail"), QStringLiteral("render.exe") });
    bench.check();
    bench.reports.clear();

    bench.power->endHoldByHand();
    QCOMPARE(bench.reports, QStringList { QStringLiteral("paused") });
    bench.check();
    bench.check();
    QCOMPARE(bench.power->holds.size(), 1);
    QCOMPARE(bench.power->activated, QList<QUuid> { green });

    bench.run({ QStringLiteral("mail") });
    bench.check();
    QCOMPARE(bench.power->held, blue);
    QCOMPARE(bench.reports, (QStringList { "paused", "level 1", "resumed" }));

    // An engine that is gone hears nothing.
    bench.engine.reset();
    QVERIFY(!bench.power->holdEnded);
}

QTEST_MAIN(TestEngineController)
#include "tst_enginecontroller.moc"
