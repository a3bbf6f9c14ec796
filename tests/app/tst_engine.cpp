// Which program names a check sees and which level it chooses, with fakes and a real control
// file.

#include "controlfile.h"
#include "engine.h"
#include "fakeplatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Four distinct guids that are not null. A level left with the default guid counts as one without
// a scheme, which is how choice() takes Red's away.
const QUuid kGreen(QStringLiteral("{11111111-0000-0000-0000-000000000000}"));
const QUuid kBlue(QStringLiteral("{22222222-0000-0000-0000-000000000000}"));
const QUuid kOrange(QStringLiteral("{33333333-0000-0000-0000-000000000000}"));
const QUuid kRed(QStringLiteral("{44444444-0000-0000-0000-000000000000}"));

// "name" runs always, "name@" only in the foreground; the number is its level.
AppList appsOf(const QStringList &lines)
{
    AppList apps;
    for (const QString &line : lines) {
        // "edit.exe@=2" splits into "edit.exe@" and "2" and becomes edit.exe, level 2, foreground
        // only. The number is not checked, so rows can also pass levels outside 0 to 3, such as 7
        // or -1.
        const QStringList parts = line.split(QLatin1Char('='));
        QString name = parts[0];
        const bool always = !name.endsWith(QLatin1Char('@'));
        if (!always)
            name.chop(1);
        apps.append({ name, parts[1].toInt(), always });
    }
    return apps;
}

// Processes with pids from 100 on, each started by process 1.
QList<ProcessInfo> processesOf(const QStringList &names)
{
    // The parent must not be 0, because a snapshot leaves such processes out. The pid is 100 plus
    // the index in names, which choice() relies on to find the foreground process.
    QList<ProcessInfo> processes;
    qint64 pid = 100;
    for (const QString &name : names)
        processes.append({ pid++, 1, name });
    return processes;
}

} // namespace

// snapshot() tests the gathering of names alone; choice() runs a whole check, from processes and
// control file to the level.
class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void snapshot_data();
    void snapshot();
    void choice_data();
    void choice();
};

void TestEngine::snapshot_data()
{
    QTest::addColumn<QList<ProcessInfo>>("processes");
    QTest::addColumn<bool>("hasList");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<qint64>("foregroundPid");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("foreground");

    // Processes 1 and 11 have parent 0 and drop out, and process 9 repeats the name of 7. B.exe
    // stays beside b.exe, as names differ by case. Six processes thus give three names.
    const QList<ProcessInfo> mixed = { { 1, 0, "init" }, { 7, 1, "b.exe" }, { 8, 7, "a.exe" },
        { 9, 1, "b.exe" }, { 10, 1, "B.exe" }, { 11, 0, "idle" } };
    // Process 9 adds no name of its own to the list, yet as the foreground process it is still
    // found by its pid.
    QTest::newRow("unique in snapshot order, parent 0 left out")
        << mixed << true << false << qint64(9) << 3 << QStringList { "b.exe", "a.exe", "B.exe" }
        << "b.exe";
    QTest::newRow("foreground of a left-out process is none")
        << mixed << true << false << qint64(11) << 3 << QStringList { "b.exe", "a.exe", "B.exe" }
        << "";
    QTest::newRow("no foreground window") << mixed << true << false << qint64(0) << 3
                                          << QStringList { "b.exe", "a.exe", "B.exe" } << "";
    // Here the result is 0 and the old names are gone, unlike a failure, which gives -1 and keeps
    // them.
    QTest::newRow("only parent 0: nothing listed")
        << QList<ProcessInfo> { { 1, 0, "init" } } << true << false << qint64(1) << 0
        << QStringList() << "";
    QTest::newRow("empty snapshot")
        << QList<ProcessInfo>() << true << false << qint64(0) << 0 << QStringList() << "";
    // On failure the names from before stay, but the foreground name is emptied.
    QTest::newRow("no snapshot") << mixed << true << true << qint64(0) << -1
                                 << QStringList { "kept" } << "";
    QTest::newRow("no process list")
        << mixed << false << false << qint64(0) << -1 << QStringList { "kept" } << "";
}

void TestEngine::snapshot()
{
    QFETCH(QList<ProcessInfo>, processes);
    QFETCH(bool, hasList);
    QFETCH(bool, fails);
    QFETCH(qint64, foregroundPid);
    QFETCH(int, result);
    QFETCH(QStringList, names);
    QFETCH(QString, foreground);

    FakeProcessList list;
    list.processes = processes;
    list.fails = fails;
    FakeForegroundWindow window;
    window.pid = foregroundPid;
    // Both outputs start with old contents, so a row can tell whether the call replaced, cleared
    // or kept them.
    QStringList gotNames { QStringLiteral("kept") };
    QString gotForeground = QStringLiteral("stale");
    QCOMPARE(
        snapshotProcesses(hasList ? &list : nullptr, &window, &gotNames, &gotForeground), result);
    QCOMPARE(gotNames, names);
    QCOMPARE(gotForeground, foreground);
}

void TestEngine::choice_data()
{
    QTest::addColumn<QStringList>("apps");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<int>("foregroundIndex"); // into running; -1: none
    QTest::addColumn<QByteArray>("controlFile"); // empty: no file
    QTest::addColumn<bool>("redHasScheme");
    QTest::addColumn<int>("level");
    // Whether the check asks for the foreground window: only when a foreground-only
    // application runs that could raise the level.
    QTest::addColumn<bool>("asksForeground");

    QTest::newRow("nothing listed runs: Green")
        << QStringList { "game.exe=3" } << QStringList { "sh" } << -1 << QByteArray() << true << 0
        << false;
    // edit.exe could raise the level from 0 to 2, so the window is asked for, although render.exe
    // then wins with 3.
    QTest::newRow("Red always beats Orange in the foreground")
        << QStringList { "edit.exe@=2", "render.exe=3" } << QStringList { "edit.exe", "render.exe" }
        << 0 << QByteArray() << true << 3 << true;
    // The control file sets the floor at 1. Orange would be above it, so the window is asked for;
    // sh is in front, so edit.exe does not count and 1 remains.
    QTest::newRow("foreground-only Orange in the background: floor")
        << QStringList { "edit.exe@=2" } << QStringList { "edit.exe", "sh" } << 1
        << QByteArray("BLUE") << true << 1 << true;
    QTest::newRow("foreground-only Orange in the foreground")
        << QStringList { "edit.exe@=2" } << QStringList { "sh", "edit.exe" } << 1 << QByteArray()
        << true << 2 << true;
    QTest::newRow("control file ORANGE above a running Blue")
        << QStringList { "mail.exe=1" } << QStringList { "mail.exe" } << -1 << QByteArray("ORANGE")
        << true << 2 << false;
    // A chosen level without a scheme falls straight to Green, not to the next lower level that
    // has one.
    QTest::newRow("control file RED without Red scheme: Green")
        << QStringList { "mail.exe=1" } << QStringList { "sh" } << -1 << QByteArray("RED") << false
        << 0 << false;
    // Only the entry chrome.exe@ matches the running program. It could raise the level to 1, hence
    // the question, but nothing is in the foreground.
    QTest::newRow("Chrome.exe never matches chrome.exe")
        << QStringList { "Chrome.exe=3", "chrome.exe@=1" } << QStringList { "chrome.exe" } << -1
        << QByteArray() << true << 0 << true;
    // A level outside 0 to 3 is passed over; taken as a plain maximum, 7 would beat Red's 3.
    QTest::newRow("hand-edited level 7 beside Red: Red")
        << QStringList { "odd.exe=7", "render.exe=3" } << QStringList { "odd.exe", "render.exe" }
        << -1 << QByteArray() << true << 3 << false;
    QTest::newRow("hand-edited level 7 alone: Green")
        << QStringList { "odd.exe=7", "neg.exe=-1" } << QStringList { "odd.exe", "neg.exe" } << 0
        << QByteArray() << true << 0 << false;
    QTest::newRow("a lower level listed later does not lower it")
        << QStringList { "render.exe=3", "mail.exe=1" } << QStringList { "mail.exe", "render.exe" }
        << -1 << QByteArray() << true << 3 << false;
    // The floor is 2 already and edit.exe could bring just 1, so the answer could change nothing
    // and is not asked for.
    QTest::newRow("foreground-only Blue under control file ORANGE")
        << QStringList { "edit.exe@=1" } << QStringList { "edit.exe" } << 0 << QByteArray("ORANGE")
        << true << 2 << false;
    QTest::newRow("foreground-only hand-edited level 7 in the foreground: Green")
        << QStringList { "odd.exe@=7" } << QStringList { "odd.exe" } << 0 << QByteArray() << true
        << 0 << false;
}

void TestEngine::choice()
{
    QFETCH(QStringList, apps);
    QFETCH(QStringList, running);
    QFETCH(int, foregroundIndex);
    QFETCH(QByteArray, controlFile);
    QFETCH(bool, redHasScheme);
    QFETCH(int, level);
    QFETCH(bool, asksForeground);

    // A new folder for each row, so no control file is left over from the row before.
    QTemporaryDir dir;
    const QString dataFolder = dir.path() + QLatin1Char('/');
    // With an empty text no file is created at all, which is the case of a missing file and not of
    // an empty one.
    if (!controlFile.isEmpty()) {
        QFile file(controlFilePath(dataFolder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text reaches the disk when file goes out of scope at the end of this block, before
        // checkLevel() reads it.
        file.write(controlFile);
    }
    ProfileTable profiles;
    profiles[Level::Green].guid = kGreen;
    profiles[Level::Blue].guid = kBlue;
    profiles[Level::Orange].guid = kOrange;
    if (redHasScheme)
        profiles[Level::Red].guid = kRed;
    FakeProcessList list;
    list.processes = processesOf(running);
    FakeForegroundWindow foreground;
    // Turns the index into a pid: index 1 is process 101. Pid 0 stands for no foreground window.
    foreground.pid = foregroundIndex < 0 ? 0 : list.processes[foregroundIndex].pid;

    const std::optional<PlanLevel> checked
        = checkLevel(&list, &foreground, dataFolder, profiles, appsOf(apps));
    // Keeps an empty answer apart from Green: a row that expects 0 fails if no level comes back.
    QCOMPARE(checked ? int(*checked) : -1, level); // -1: none, the level stays
    // The fake counts the questions, so asking twice in one check fails as well.
    QCOMPARE(foreground.asked, asksForeground ? 1 : 0);
}

// Nothing here opens a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
