/*
 * Drives the install job through first installation, upgrade and uninstallation with real files
 * below a temporary root and fakes for the system services. init() rebuilds the root, most fakes
 * and the wizard state before each test row; a test may then lay down an installed copy, apply a
 * fault and call runJob(). That wires the shared members into an engine, runs one job and collects
 * its progress and statuses, after which the test compares the return code, the files on disk and
 * the uninstall entry. File contents begin with "new " or "old ", which is how the tests tell the
 * two versions apart.
 */
#include "fakeplatform.h"
#include "fakeuninstallregistry.h"
#include "installengine.h"
#include "installjob.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"
#include "productinfo.h"
#include "uninstallentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The data rows carry these values as int and the tests cast them back with Fault(fault); apply()
// puts them into effect before the job runs.
enum Fault {
    NoFault,
    AccessRefused, // the data folder cannot be opened to all users
    NoDataFolder, // the system names no common data folder
    ManualMissing, // the German manual is not beside the installer
    CopyFails, // a product file cannot be read
    LinksFail,
    EntryFails,
    StaleBackup, // a backup of an earlier failed run lies beside the program folder
};

// Shared by the sources, the installed copy and the checks, so a name added here is placed and
// expected everywhere. The list is not in alphabetical order, so tests sort a copy before
// comparing it with entriesOf().
const QStringList kFiles { QStringLiteral("setup"), QStringLiteral("kelvo"),
    QStringLiteral("libkelvo_gui.so"), QStringLiteral("libkelvo_update.so"),
    QStringLiteral("kelvo_en.pdf"), QStringLiteral("kelvo_de.pdf") };

// An unreadable file yields "<missing>" instead of empty content, so a comparison fails with a
// telling text and a missing file never passes for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so callers can name paths in folders that do not exist yet. A
// failed check returns from this helper only: the test counts as failed, but its caller carries
// on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Hidden and system entries count too, so a leftover cannot escape the checks by its name or
// attributes. A folder that does not exist gives the same empty list as an empty one.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The folder tree of a system that cannot swap two folders in one step.
class TwoStepFolderTree : public PosixFolderTree
{
public:
    using PosixFolderTree::PosixFolderTree;
    // The only part of the tree that init() has to reset, because m_tree itself lives on from test
    // to test.
    bool oneStep = true;
    // With oneStep off this reports failure before either folder is touched, so the job has to
    // swap them in some other way. With it on, the real exchange decides the result.
    bool exchange(const QString &first, const QString &second) const override
    {
        return oneStep && PosixFolderTree::exchange(first, second);
    }
};

} // namespace

// The job on its own, as the wizard's pages leave the state: real files below a temporary
// root, links, folder access and the list of installed programs in memory.
class TestInstallJob : public QObject
{
    Q_OBJECT

private:
    // Owns the files of the current row; replacing it in init() deletes the previous root with
    // everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root; // with a final '/'
    FakeFolders m_folders;
    NoBlockTransfer m_transfer;
    PosixFilePlacement m_placement;
    TwoStepFolderTree m_tree { QStringLiteral("/") };
    FakeShellLinks m_links;
    FakeFolderAccess m_access;
    FakePdfAssociation m_pdf;
    FakeUninstallRegistry m_registry;
    // Stands for the wizard's state: runJob() sets the mode, the job writes its outcome here, and
    // a second run in the same test continues with what the first one left.
    InstallState m_state;
    // The program the job is told it runs from: the downloaded setup by default, the installed
    // setup in the uninstall test.
    QString m_runningProgram;
    // Values in the order reported. Both this list and m_statuses grow across runs, so a test that
    // runs the job twice must clear them in between.
    QList<int> m_progress;
    QList<InstallJob::Status> m_statuses;
    QString m_download;
    QString m_programFolder;
    QString m_dataFolder;
    QString m_menu;
    QString m_startup;

    // The files beside the installer, each with its own content.
    void placeSources()
    {
        // The content names its file, for example "new kelvo", so files swapped with each other
        // would be noticed as well.
        for (const QString &name : kFiles)
            writeFile(m_download + name, "new " + name.toUtf8());
    }

    // An installed copy of the given version in the default folders, as its installer left it.
    void placeInstalledCopy(const QString &version)
    {
        for (const QString &name : kFiles)
            writeFile(m_programFolder + name, "old " + name.toUtf8());
        // The settings file stands for the user's data: an upgrade must leave it alone, an
        // uninstallation removes it when the data folder is known.
        writeFile(m_dataFolder + QLatin1String("kelvo.ini"), "[settings]\n");
        // The uninstall command is the quoted path of the installed setup. Its position and the
        // version's, 2 and 1, are the ones the tests later read through entry().
        m_registry.install(QStringLiteral("Kelvaro"),
            { QStringLiteral("Kelvaro"), version,
                QLatin1Char('"') + m_programFolder + QLatin1String("setup\""),
                QStringLiteral("Ostrafen Engineering"), QString(), QString() });
        for (const QString &link :
            { m_menu + QLatin1String("Kelvaro.lnk"), m_startup + QLatin1String("Kelvaro.lnk") })
            writeFile(link, "old link");
    }

    // Call it after init() has placed the sources, since some faults remove files from the
    // download folder, and after placeInstalledCopy() where a test needs both.
    void apply(Fault fault)
    {
        switch (fault) {
        case NoFault:
            break;
        case AccessRefused:
            m_access.fails = true;
            break;
        case NoDataFolder:
            // The action page then finds no data folder either.
            m_folders.paths.remove(Csidl::CommonAppData);
            m_state.dataFolder.clear();
            break;
        case ManualMissing:
            QVERIFY(QFile::remove(m_download + QLatin1String("kelvo_de.pdf")));
            break;
        case CopyFails:
            // A folder in a file's place: present, but nothing to copy from.
            QVERIFY(QFile::remove(m_download + QLatin1String("libkelvo_gui.so")));
            // The source file had to go first to free its name. The name still exists afterwards,
            // so the run is expected to end with 3 for a failed copy, not with 2 as for a missing
            // file.
            QVERIFY(QDir().mkpath(m_download + QLatin1String("libkelvo_gui.so")));
            break;
        case LinksFail:
            m_links.fails = true;
            break;
        case EntryFails:
            // The fault is tied to one value of the entry. The tests then check that no entry
            // remains after a first installation and that version 1.50 is still registered after
            // an upgrade.
            m_registry.failingValues.insert(QStringLiteral("Publisher"));
            break;
        case StaleBackup:
            // chopped(1) drops the final '/', so the backup becomes the sibling "kelvo.backup" and
            // not a folder inside the program folder. The missing manual then makes the run fail,
            // which is when a backup could wrongly be restored.
            writeFile(m_programFolder.chopped(1) + QLatin1String(".backup/kelvo"), "stale");
            QVERIFY(QFile::remove(m_download + QLatin1String("kelvo_de.pdf")));
            break;
        }
    }

    // Runs the job as the wizard starts it; its result. Checks what every run must hold: one
    // Processing first, one end that agrees with the result and the state, progress that
    // never falls.
    int runJob(InstallMode mode, bool withEngine = true, const InstallJob::StepHook &hook = {})
    {
        // The engine gets pointers to the members, so whatever it changes in the fakes stays
        // visible to the test after the engine and job are gone.
        EngineSystem parts;
        parts.folders = &m_folders;
        parts.transfer = &m_transfer;
        parts.placement = &m_placement;
        parts.tree = &m_tree;
        parts.links = &m_links;
        parts.access = &m_access;
        parts.pdf = &m_pdf;
        InstallEngine engine(parts);
        engine.setUninstallRegistry(&m_registry);
        m_state.installMode = mode;
        m_state.processState = ProcessState::Processing;

        // Without an engine the job gets a null pointer, which is how it learns that it may not
        // install.
        InstallJob job(withEngine ? &engine : nullptr, m_state, m_runningProgram);
        job.setProgressHandler([this](int value) { m_progress.append(value); });
        job.setStatusHandler(
            [this](const InstallJob::Status &status) { m_statuses.append(status); });
        job.setStepHook(hook);
        const int code = job.run();
        // A run ended by the hook reports no end status and leaves the state at Processing, so the
        // checks below do not apply; the caller makes its own.
        if (code == InstallJob::Stopped)
            return code;

        // The check macros leave with a plain return, which a function returning int does not
        // allow; the lambda gives them a void function to leave. The size is checked first because
        // first() and last() need a filled list.
        [&] {
            QCOMPARE(m_statuses.size(), 2);
            QCOMPARE(int(m_statuses.first().phase), int(InstallJob::Status::Processing));
            const InstallJob::Status &end = m_statuses.last();
            QCOMPARE(int(end.phase),
                int(code == 0 ? InstallJob::Status::Completed : InstallJob::Status::Failed));
            QCOMPARE(end.code, code);
            QCOMPARE(int(m_state.processState),
                int(code == 0 ? ProcessState::Completed : ProcessState::Aborted));
            // Equal neighbours pass, and so does an empty list, which the run without an engine
            // needs.
            QVERIFY(std::is_sorted(m_progress.cbegin(), m_progress.cend()));
            if (code == 0)
                QCOMPARE(m_progress.constLast(), 100);
        }();
        return code;
    }

    // Reads the entry back as a list: name at 0, version at 1, uninstall command at 2, publisher
    // at 3. Reading value(n) from too short a list gives an empty string, so a lost entry shows up
    // as a failed comparison.
    QStringList entry() const
    {
        return UninstallEntry::read(m_registry, QStringLiteral("Kelvaro"));
    }

private Q_SLOTS:
    // Qt Test calls this before each data row, so a fault set in one row cannot reach the next.
    // The sources are written last because they need m_download.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path() + QLatin1Char('/');
        m_folders = FakeFolders();
        // Both program folder ids lead to the same place, so the expected paths hold whichever of
        // them is asked for.
        m_folders.paths.insert(Csidl::ProgramFilesX86, m_root + QLatin1String("opt/"));
        m_folders.paths.insert(Csidl::ProgramFiles, m_root + QLatin1String("opt/"));
        m_folders.paths.insert(Csidl::CommonAppData, m_root + QLatin1String("var/lib/"));
        m_folders.paths.insert(Csidl::CommonPrograms, m_root + QLatin1String("menu/"));
        m_startup = m_root + QLatin1String("autostart/");
        m_folders.paths.insert(Csidl::CommonStartup, m_startup);
        m_tree.oneStep = true;
        m_links = FakeShellLinks();
        m_access = FakeFolderAccess();
        m_pdf = FakePdfAssociation();
        m_registry = FakeUninstallRegistry();
        m_progress.clear();
        m_statuses.clear();
        m_menu = m_root + QLatin1String("menu/Ostrafen Engineering/Kelvaro/");
        m_download = m_root + QLatin1String("download/");
        m_programFolder = m_root + QLatin1String("opt/Ostrafen Engineering/kelvo/");
        m_dataFolder = m_root + QLatin1String("var/lib/Ostrafen Engineering/kelvo/");
        m_runningProgram = m_download + QLatin1String("setup");

        // What the pages leave for a first installation into the default folder.
        m_state = InstallState();
        m_state.sourceFolder = m_download;
        m_state.programFolder = m_programFolder;
        m_state.dataFolder = m_dataFolder;
        placeSources();
    }

    // The codes tell the stages apart: 1 for the data folder, 2 for a missing source file, 3 for
    // copying, 4 for links, 5 for registration. A lastProgress of -1 means that no progress was
    // reported at all.
    void firstInstallation_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lastProgress");
        QTest::newRow("success, no PDF viewer") << int(NoFault) << false << 0 << 100;
        QTest::newRow("success with a viewer") << int(NoFault) << true << 0 << 100;
        QTest::newRow("data folder not opened") << int(AccessRefused) << true << 1 << -1;
        QTest::newRow("no common data folder") << int(NoDataFolder) << true << 1 << -1;
        QTest::newRow("manual missing") << int(ManualMissing) << true << 2 << 5;
        QTest::newRow("copy fails") << int(CopyFails) << true << 3 << 5;
        // Files this small move the bar by no whole block.
        QTest::newRow("links fail") << int(LinksFail) << true << 4 << 5;
        // The files are in place at 92, so this row proves that even a complete copy is taken away
        // again.
        QTest::newRow("registration fails") << int(EntryFails) << true << 5 << 92;
    }

    void firstInstallation()
    {
        QFETCH(int, fault);
        QFETCH(bool, viewer);
        QFETCH(int, code);
        QFETCH(int, lastProgress);
        m_pdf.desktopEntry = viewer;
        apply(Fault(fault));

        QCOMPARE(runJob(InstallMode::InitialInstall), code);
        // With no progress reported the index is -1, outside the list, so value() returns its
        // default of -1, as the data rows expect.
        QCOMPARE(m_progress.value(m_progress.size() - 1, -1), lastProgress);
        QVERIFY(!m_state.selfRemovalPending);

        if (code != 0) {
            // Nothing half done: a retry finds an empty program folder and no links or entry.
            QCOMPARE(entriesOf(m_programFolder), QStringList());
            QVERIFY(!QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
            QVERIFY(!QFileInfo::exists(m_menu));
            QVERIFY(!m_registry.keys.contains(QStringLiteral("Kelvaro")));
            return;
        }

        QCOMPARE(m_statuses.last().noPdfViewer, !viewer);
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(m_progress.mid(0, 2), (QList<int> { 3, 5 }));
        QCOMPARE(m_progress.mid(m_progress.size() - 3), (QList<int> { 92, 94, 100 }));
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), "new " + name.toUtf8());
        // Exactly one grant is expected, and for the contents of the data folder only, so opening
        // the program folder to all users would fail here.
        QCOMPARE(m_access.granted, QStringList { m_dataFolder + QLatin1String(" contents") });
        QVERIFY(QFileInfo(m_dataFolder).isDir());
        QCOMPARE(entriesOf(m_menu),
            (QStringList { "Kelvaro.lnk", "Uninstall Kelvaro.lnk", "User's Manual.lnk" }));
        QVERIFY(QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
        QCOMPARE(entry(),
            (QStringList { "Kelvaro", "2.00",
                QLatin1Char('"') + QDir::toNativeSeparators(m_programFolder + "setup") + '"',
                "Ostrafen Engineering", Product::companyUrl(), Product::companyUrl() }));
    }

    // A refused installer has no engine: the job claims nothing and touches nothing.
    void withoutEngine()
    {
        // The code is the one for a missing source file, but no progress at all is reported, while
        // a missing file is only found after 5.
        QCOMPARE(runJob(InstallMode::InitialInstall, false), 2);
        QVERIFY(m_progress.isEmpty());
        QVERIFY(!QFileInfo::exists(m_programFolder));
        QVERIFY(!QFileInfo::exists(m_dataFolder));
    }

    void upgrade_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("oneStep"); // whether the system swaps two folders in one step
        QTest::newRow("success") << int(NoFault) << 0 << true;
        QTest::newRow("manual missing") << int(ManualMissing) << 2 << true;
        QTest::newRow("copy fails") << int(CopyFails) << 3 << true;
        QTest::newRow("links fail") << int(LinksFail) << 4 << true;
        QTest::newRow("registration fails") << int(EntryFails) << 5 << true;
        QTest::newRow("two steps: success") << int(NoFault) << 0 << false;
        QTest::newRow("two steps: links fail") << int(LinksFail) << 4 << false;
        QTest::newRow("two steps: registration fails") << int(EntryFails) << 5 << false;
    }

    void upgrade()
    {
        QFETCH(int, fault);
        QFETCH(int, code);
        QFETCH(bool, oneStep);
        // The old version has to be in place before the fault is applied and the job runs; its
        // "old " contents are what a failed upgrade must bring back.
        placeInstalledCopy(QStringLiteral("1.50"));
        apply(Fault(fault));
        m_tree.oneStep = oneStep;
        // Versions are held as whole numbers, 1.50 as 150 and 2.00 as 200.
        m_state.installedVersion = 150;
        m_state.setupVersion = 200;

        QCOMPARE(runJob(InstallMode::Upgrade), code);
        // Nothing stays beside the program folder.
        QCOMPARE(entriesOf(m_root + QLatin1String("opt/Ostrafen Engineering/")),
            QStringList { "kelvo" });
        QCOMPARE(readAll(m_dataFolder + QLatin1String("kelvo.ini")), "[settings]\n");
        // An upgrade leaves the access to the existing data folder as it is; only a first
        // installation is expected to grant it.
        QVERIFY(m_access.granted.isEmpty());

        // A failure puts the old version back as it was.
        const QByteArray expected = code == 0 ? "new " : "old ";
        QStringList names = kFiles;
        names.sort();
        QCOMPARE(entriesOf(m_programFolder), names);
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), expected + name.toUtf8());
        // The entry must agree with the files: a rollback that restored the folder but left 2.00
        // registered would fail here.
        QCOMPARE(entry().value(1), code == 0 ? "2.00" : "1.50");
        QCOMPARE(entry().value(2), QLatin1Char('"') + m_programFolder + QLatin1String("setup\""));
        // An upgrade passes 98 between 94 and 100, unlike a first installation, which ends with
        // 92, 94, 100. After a failure the startup link is expected for codes 2, 3 and 5; when the
        // links themselves failed, nothing is asked of it.
        if (code == 0)
            QCOMPARE(m_progress.mid(m_progress.size() - 3), (QList<int> { 94, 98, 100 }));
        else if (code != 4)
            QVERIFY(QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
    }

    // The run fails at the missing manual, before the program folder is replaced. If the rollback
    // took any backup it found for its own, kelvo would read "stale" afterwards instead of "old
    // kelvo".
    void staleBackupIsNeverRestored()
    {
        placeInstalledCopy(QStringLiteral("1.50"));
        apply(StaleBackup);

        QCOMPARE(runJob(InstallMode::Upgrade), 2);
        QCOMPARE(readAll(m_programFolder + QLatin1String("kelvo")), "old kelvo");
        QCOMPARE(readAll(m_programFolder.chopped(1) + QLatin1String(".backup/kelvo")), "stale");
    }

    // An upgrade killed after any step leaves one whole version in the program folder, with
    // its links and entry; the next run completes the upgrade from what it finds.
    void upgradeKilledAfterEachStep_data()
    {
        QTest::addColumn<int>("step");
        // The version changes at the swap: a run stopped before it leaves the old files, one
        // stopped after it the new ones, and no row expects a mixture.
        QTest::addColumn<QByteArray>("version"); // what the program folder then holds
        QTest::newRow("staging folder made")
            << int(InstallJob::Step::StagingMade) << QByteArray("old ");
        QTest::newRow("files staged") << int(InstallJob::Step::Staged) << QByteArray("old ");
        QTest::newRow("swapped") << int(InstallJob::Step::Swapped) << QByteArray("new ");
        QTest::newRow("links and entry") << int(InstallJob::Step::Announced) << QByteArray("new ");
    }
    void upgradeKilledAfterEachStep()
    {
        QFETCH(int, step);
        QFETCH(QByteArray, version);
        placeInstalledCopy(QStringLiteral("1.50"));
        QList<InstallJob::Step> steps;
        // Records each step as it is reached and returns false at the chosen one, which makes the
        // job end with Stopped as if it had been killed there.
        const auto stopAt = [&](InstallJob::Step reached) {
            steps.append(reached);
            return int(reached) != step;
        };
        QCOMPARE(runJob(InstallMode::Upgrade, true, stopAt), InstallJob::Stopped);
        // Holds only if the steps are numbered from 0 in the order they are reached: a stop at
        // step 2 must have recorded three of them. A skipped or repeated step changes the count.
        QCOMPARE(steps.size(), step + 1);
        QVERIFY(m_statuses.size() == 1);
        QCOMPARE(int(m_state.processState), int(ProcessState::Processing));

        QStringList names = kFiles;
        names.sort();
        QCOMPARE(entriesOf(m_programFolder), names);
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), version + name.toUtf8());
        QCOMPARE(entry().value(2), QLatin1Char('"') + m_programFolder + QLatin1String("setup\""));
        QVERIFY(QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));

        // The next run of the installer.
        m_statuses.clear();
        m_progress.clear();
        QCOMPARE(runJob(InstallMode::Upgrade), 0);
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), "new " + name.toUtf8());
        QCOMPARE(entry().value(1), "2.00");
        // Whatever staging or backup folder the stopped run left behind must be gone once the
        // second run succeeds.
        QCOMPARE(entriesOf(m_root + QLatin1String("opt/Ostrafen Engineering/")),
            QStringList { "kelvo" });
    }

    void uninstall_data()
    {
        QTest::addColumn<bool>("dataFolderKnown");
        QTest::newRow("default folders") << true;
        QTest::newRow("no common data folder") << false;
    }

    void uninstall()
    {
        QFETCH(bool, dataFolderKnown);
        placeInstalledCopy(QStringLiteral("2.00"));
        // The installed copy comes with one menu link; a second one makes sure that the
        // uninstallation clears the whole menu folder.
        writeFile(m_menu + QLatin1String("User's Manual.lnk"), "old link");
        m_runningProgram = m_programFolder + QLatin1String("setup");
        if (!dataFolderKnown)
            apply(NoDataFolder);
        // Where the installer happens to run must never be taken for the data folder.
        const QString cwd = m_root + QLatin1String("cwd/");
        writeFile(cwd + QLatin1String("keep"), QByteArray());
        // The old folder is restored directly after the run, before any check can leave the
        // function, because the new one lies below the temporary root and vanishes with it.
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd);

        const int code = runJob(InstallMode::Uninstall);
        QDir::setCurrent(oldCwd);
        QCOMPARE(code, 0);
        QVERIFY(!m_statuses.last().noPdfViewer);
        QCOMPARE(m_progress, (QList<int> { 20, 40, 60, 80, 100 }));
        QVERIFY(QFileInfo::exists(cwd + QLatin1String("keep")));
        // When the data folder is known, the company folder above it has to go as well. When it is
        // not, the settings stay where they are, since the job has no path to remove.
        if (dataFolderKnown)
            QVERIFY(!QFileInfo::exists(m_root + QLatin1String("var/lib/Ostrafen Engineering")));
        else
            QCOMPARE(entriesOf(m_dataFolder), QStringList { "kelvo.ini" });
        QVERIFY(!QFileInfo::exists(m_root + QLatin1String("menu/Ostrafen Engineering")));
        QVERIFY(!QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
        QVERIFY(!m_registry.keys.contains(QStringLiteral("Kelvaro")));
        // The wizard has the installer's own copy removed once it has ended.
        QVERIFY(m_state.selfRemovalPending);
    }
};

// No window is opened here, so the tests run without a graphical session. The class is declared in
// a source file, so its generated meta-object code has to be included below it.
QTEST_GUILESS_MAIN(TestInstallJob)
#include "tst_installjob.moc"
