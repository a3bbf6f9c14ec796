/*
 * Drives the engine through its set-up calls and its copy step on real files in a temporary
 * folder, and checks results, error texts, bar values and what is left on disk. init() builds a
 * fresh folder, engine and pair of bars before each test and data row. Most copy tests then make
 * source files, hand over source folder, target folder, folder list and file list, in an order
 * where the source comes before the file check, and call copyFiles(). Errors reach a log shared by
 * the whole program, so init() empties it.
 */
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Setting up the engine, checking and copying the product files on real files.
class TestInstallerCopy : public QObject
{
    Q_OBJECT

private:
    // Replaced by init(), which deletes the previous folder with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeFolders m_folders;
    EngineTransfer m_transfer;
    // Built on m_folders and m_transfer, which are declared before it and so are destroyed after
    // it.
    std::unique_ptr<InstallEngine> m_engine;
    RecordedBar m_bar;
    RecordedBar m_fileBar;
    QString m_src;
    QString m_dst;

    // Source files named by their sizes; returns the names in order.
    QStringList makeSources(const QList<int> &sizes)
    {
        QStringList names;
        for (int i = 0; i < sizes.size(); ++i) {
            // The name comes from the position in the list, not from the size: sizes { 70000, 300
            // } give file0.bin and file1.bin. The position also goes into the pattern, so that two
            // files can be told apart by their contents.
            const QString name = QStringLiteral("file%1.bin").arg(i);
            // A failed write gives an empty list. prepare() then fails, because checkFiles()
            // answers -12 to an empty list and not 0.
            if (!writeBytes(m_src + name, pattern(sizes[i], char(i))))
                return {};
            names << name;
        }
        return names;
    }

    // An engine made ready the way the job does it.
    void prepare(const QStringList &files)
    {
        // The source folder has to be accepted before checkFiles(), which looks the names up below
        // it and answers -12 without one. A comparison that fails here leaves only this helper;
        // the test is marked as failed but its body goes on.
        QCOMPARE(m_engine->setSourceDir(m_src), 0);
        QCOMPARE(m_engine->setTargetDir(m_dst), 0);
        // A single empty entry is a valid list of one folder and is enough for files that lie
        // directly in the target. A list without entries is refused.
        QCOMPARE(m_engine->setDirList({ QString() }), 1);
        QCOMPARE(m_engine->checkFiles(files), int(files.size()));
    }

    QStringList targetEntries() const
    {
        // Hidden entries are included so that a leftover temporary file with a leading dot would
        // show up as well.
        return QDir(m_dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and again before each data row. If a check in
    // here fails, the test itself is not run.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_src = m_dir->path() + QStringLiteral("/src/");
        m_dst = m_dir->path() + QStringLiteral("/dst/");
        QVERIFY(QDir().mkpath(m_src));
        QVERIFY(QDir().mkpath(m_dst));
        m_folders.paths = { { 35, QStringLiteral("/var/lib/") } };
        m_engine = std::make_unique<InstallEngine>(engineOn(m_folders, m_transfer));
        m_engine->setErrorHandler(&ErrorLog::record);
        m_bar.clear();
        m_fileBar.clear();
        QVERIFY(m_engine->setProgressBars(m_bar.widget(), m_fileBar.widget()));
        // The log outlives the test object's engine, so messages of the previous test have to go
        // before the next one compares the whole list.
        ErrorLog::messages().clear();
    }

    void newEngineIsEmpty()
    {
        const InstallEngine engine(engineOn(m_folders, m_transfer));
        QCOMPARE(engine.readyFlags(), 0);
        QCOMPARE(engine.backupMade(), false);
        QVERIFY(engine.sourceDir().isEmpty());
        QVERIFY(engine.targetDir().isEmpty());
        QVERIFY(engine.dirList().isEmpty());
        QVERIFY(engine.fileList().isEmpty());
        QCOMPARE(engine.folderPath(35), QStringLiteral("/var/lib/"));
        // A folder number that the fake has no entry for gives an empty path, not an error.
        QCOMPARE(engine.folderPath(37), QString());
    }

    void progressBarsMustBeProgressBars()
    {
        QObject other;
        InstallEngine engine(engineOn(m_folders, m_transfer));
        QVERIFY(engine.setProgressBars(m_bar.widget(), nullptr));
        // The first call has a bad first argument and a good second one, the next call the
        // reverse. Neither may take over its good half.
        QVERIFY(!engine.setProgressBars(&other, m_fileBar.widget()));
        QVERIFY(!engine.setProgressBars(m_fileBar.widget(), &other));
        // The refused calls kept the bars set before.
        m_bar.clear();
        // No target folder is set, so the backup is refused with -12, but the main bar has already
        // been moved to the start value 7. That makes the call a probe for which bar the engine
        // holds.
        QCOMPARE(engine.backupTarget(7, 8), -12);
        QCOMPARE(m_bar.values, QList<int>({ 7 }));
        // Had the second refused call taken its first argument, the 7 would have landed here.
        QVERIFY(m_fileBar.values.isEmpty());
    }

    void settersAndReadyFlags()
    {
        // The path is given without a final slash and stored with one, since the engine joins
        // folder and file name directly.
        QCOMPARE(m_engine->setSourceDir(m_dir->path() + QStringLiteral("/src")), 0);
        QCOMPARE(m_engine->sourceDir(), m_src);
        // The flags add up as the settings are accepted: 1 for the source folder, 2 for the target
        // folder, 4 for the folder list and 8 for the file check.
        QCOMPARE(m_engine->readyFlags(), 1);

        // A folder that does not exist, or a file, is no source; the old folder stays.
        QCOMPARE(m_engine->setSourceDir(m_dir->path() + QStringLiteral("/nowhere")), -12);
        // A refused source clears its flag while sourceDir() still returns the old path. The path
        // alone therefore does not say whether the engine is ready; the flag does.
        QCOMPARE(m_engine->readyFlags(), 0);
        QCOMPARE(m_engine->sourceDir(), m_src);
        QVERIFY(writeBytes(m_src + QStringLiteral("plain"), "x"));
        QCOMPARE(m_engine->setSourceDir(m_src + QStringLiteral("plain")), -12);
        // The file does exist in the old folder, but with flag 1 cleared the check is refused and
        // flag 8 is not set.
        QCOMPARE(m_engine->checkFiles({ QStringLiteral("plain") }), -12);
        QCOMPARE(m_engine->readyFlags() & 8, 0);

        // Unlike the source, a target folder need not exist yet.
        QCOMPARE(m_engine->setTargetDir(m_dir->path() + QStringLiteral("/not/yet")), 0);
        QCOMPARE(m_engine->targetDir(), m_dir->path() + QStringLiteral("/not/yet/"));
        QCOMPARE(m_engine->readyFlags(), 2);

        // An empty list is refused and changes no flag; a list of two returns its length, and the
        // flags go from 2 to 6.
        QCOMPARE(m_engine->setDirList({}), -12);
        QCOMPARE(m_engine->readyFlags(), 2);
        QCOMPARE(m_engine->setDirList({ QString(), QStringLiteral("doc") }), 2);
        QCOMPARE(m_engine->readyFlags(), 6);

        QCOMPARE(m_engine->setSourceDir(m_src), 0);
        // An empty file list leaves the flags at 1 + 2 + 4 = 7. One file found adds 8 and makes
        // 15.
        QCOMPARE(m_engine->checkFiles({}), -12);
        QCOMPARE(m_engine->readyFlags(), 7);
        QCOMPARE(m_engine->checkFiles({ QStringLiteral("plain") }), 1);
        QCOMPARE(m_engine->readyFlags(), 15);
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void checkFilesReportsMissingOnes()
    {
        const QStringList files = { QStringLiteral("setup"), QStringLiteral("kelvo"),
            QStringLiteral("kelvo_en.pdf"), QStringLiteral("kelvo_de.pdf") };
        for (int i = 0; i < 3; ++i)
            QVERIFY(writeBytes(m_src + files[i], "x"));
        QCOMPARE(m_engine->setSourceDir(m_src), 0);
        // The result counts the files found, 3 of 4. A missing file goes to the error handler and
        // does not stop the check.
        QCOMPARE(m_engine->checkFiles(files), 3);
        QCOMPARE(ErrorLog::messages(), QStringList({ "Error: Missing file (kelvo_de.pdf)" }));
        // The list is kept whole, with the missing name in it.
        QCOMPARE(m_engine->fileList(), files);
    }

    void copyNeedsEverySetting_data()
    {
        QTest::addColumn<QString>("skip");
        QTest::newRow("no source") << "source";
        // In this row all four settings succeed first, and the source is then refused. The folder
        // path is still stored, so copyFiles() has to go by the flag.
        QTest::newRow("source refused later") << "source gone";
        QTest::newRow("no target") << "target";
        QTest::newRow("no folder list") << "dirs";
        QTest::newRow("no file check") << "check";
    }

    void copyNeedsEverySetting()
    {
        QFETCH(QString, skip);
        const QStringList files = makeSources({ 1000 });
        if (skip != QLatin1String("source"))
            m_engine->setSourceDir(m_src);
        if (skip != QLatin1String("target"))
            m_engine->setTargetDir(m_dst);
        if (skip != QLatin1String("dirs"))
            m_engine->setDirList({ QString() });
        // Without a source folder checkFiles() could not return 1, so that row leaves the check
        // out too.
        if (skip != QLatin1String("check") && skip != QLatin1String("source"))
            QCOMPARE(m_engine->checkFiles(files), 1);
        if (skip == QLatin1String("source gone"))
            QCOMPARE(m_engine->setSourceDir(m_dir->path() + QStringLiteral("/gone")), -12);

        QCOMPARE(m_engine->copyFiles(5, 90), -12);
        // The main bar is set to the start value before the settings are tested, and the refusal
        // itself is silent: -12 and no message.
        QCOMPARE(m_bar.values, QList<int>({ 5 }));
        QVERIFY(targetEntries().isEmpty());
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void copyContents_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("existing"); // null: no target file yet
        QTest::addColumn<bool>("executable");

        QTest::newRow("new file") << pattern(1000) << QByteArray() << false;
        QTest::newRow("over a longer file") << pattern(70000) << pattern(300000, 9) << false;
        // QByteArray("") is empty but not null. The difference matters in the next column, where
        // null means that no old file is written at all.
        QTest::newRow("empty file") << QByteArray("") << QByteArray() << false;
        QTest::newRow("empty over a longer file") << QByteArray("") << pattern(5000) << false;
        QTest::newRow("exactly one block") << pattern(65536) << QByteArray() << false;
        // 3 * 65536 + 17 bytes are 196625, so a fourth block of only 17 bytes has to be copied.
        QTest::newRow("several blocks and a bit")
            << pattern(3 * 65536 + 17) << QByteArray("old") << false;
        QTest::newRow("program stays startable") << pattern(4000) << QByteArray() << true;
    }

    void copyContents()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, existing);
        QFETCH(bool, executable);
        const QString name = QStringLiteral("kelvo");
        QVERIFY(writeBytes(m_src + name, source));
        // Only the owner's execute bit is added to the source.
        if (executable)
            QVERIFY(QFile::setPermissions(
                m_src + name, QFile::permissions(m_src + name) | QFile::ExeOwner));
        if (!existing.isNull())
            QVERIFY(writeBytes(m_dst + name, existing));
        prepare({ name });

        QCOMPARE(m_engine->copyFiles(5, 90), 1);
        QCOMPARE(readBytes(m_dst + name), source);
        const QFile::Permissions perms = QFile::permissions(m_dst + name);
        QCOMPARE(bool(perms & QFile::ExeOwner), executable);
        // The execute bit for others was not set on the source. The copy gets it from the owner's
        // bit, so a program is startable for other users too, and a plain file is for nobody.
        QCOMPARE(bool(perms & QFile::ExeOther), executable);
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void copyCarriesModificationTime()
    {
        const QString name = QStringLiteral("kelvo_en.pdf");
        QVERIFY(writeBytes(m_src + name, pattern(200000)));
        QVERIFY(writeBytes(m_dst + name, "older"));
        // The 789 milliseconds make sure that the time is not cut to whole seconds on the way.
        const QDateTime stamp(QDate(2020, 2, 3), QTime(4, 5, 6, 789));
        const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0));
        {
            // The inner block closes both files before the engine opens them.
            QFile src(m_src + name), dst(m_dst + name);
            QVERIFY(src.open(QIODevice::ReadWrite));
            QVERIFY(src.setFileTime(stamp, QFileDevice::FileModificationTime));
            QVERIFY(dst.open(QIODevice::ReadWrite));
            // An access time far in the past on the old target lets the last check tell a fresh
            // time from one carried over.
            QVERIFY(dst.setFileTime(longAgo, QFileDevice::FileAccessTime));
        }
        prepare({ name });

        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(m_engine->copyFiles(5, 90), 1);
        const QDateTime after = QDateTime::currentDateTime();

        const QFileInfo copy(m_dst + name);
        QCOMPARE(copy.lastModified(), stamp);
        QCOMPARE(QFileInfo(m_src + name).lastModified(), stamp);
        // Only the modification time is taken from the source. The access time has to lie between
        // the moments just before and just after the copy.
        QVERIFY2(copy.lastRead() >= before && copy.lastRead() <= after,
            qPrintable(copy.lastRead().toString(Qt::ISODateWithMs)));
    }

    void copyMovesBars_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QList<int>>("perFile");

        QTest::newRow("one 64 KiB file, 5 to 90")
            << QList<int> { 65536 } << 5 << 90 << QList<int> { 5, 90 } << QList<int> { 0, 100 };
        // The main bar counts bytes over both files: 65536 of 196608 is a third, so the steps are
        // 30, 60 and 90. The file bar starts again at 0 for the second file, whose two blocks give
        // 50 and 100.
        QTest::newRow("64 and 128 KiB, 0 to 90")
            << QList<int> { 65536, 131072 } << 0 << 90 << QList<int> { 0, 30, 60, 90 }
            << QList<int> { 0, 100, 0, 50, 100 };
        // A short last block still counts as a whole one: the bar runs past its end.
        QTest::newRow("partial last block")
            << QList<int> { 100000 } << 5 << 90 << QList<int> { 5, 61, 116 }
            << QList<int> { 0, 66, 131 };
        // No block is copied, so both bars stay at the start value they got beforehand.
        QTest::newRow("empty file moves nothing")
            << QList<int> { 0 } << 5 << 90 << QList<int> { 5 } << QList<int> { 0 };
    }

    void copyMovesBars()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, start);
        QFETCH(int, end);
        const QStringList files = makeSources(sizes);
        prepare(files);

        QCOMPARE(m_engine->copyFiles(start, end), int(files.size()));
        QTEST(m_bar.values, "main");
        QTEST(m_fileBar.values, "perFile");
    }

    void copyWithoutBars()
    {
        const QStringList files = makeSources({ 70000 });
        // Two null pointers are accepted and take away the bars that init() had set.
        QVERIFY(m_engine->setProgressBars(nullptr, nullptr));
        prepare(files);
        QCOMPARE(m_engine->copyFiles(5, 90), 1);
        QCOMPARE(readBytes(m_dst + files[0]), pattern(70000));
        QVERIFY(m_bar.values.isEmpty());
    }

    void copyFileOfUnknownSize()
    {
        // The system reports 0 bytes for its own status files, yet they have contents.
        QCOMPARE(m_engine->setSourceDir(QStringLiteral("/proc/self")), 0);
        m_engine->setTargetDir(m_dst);
        m_engine->setDirList({ QString() });
        QCOMPARE(m_engine->checkFiles({ QStringLiteral("status") }), 1);
        // Copying has to go on until a read returns nothing. Going by the reported size of 0 would
        // leave an empty target, and progress must cope with that size as well.
        QCOMPARE(m_engine->copyFiles(5, 90), 1);
        QVERIFY(readBytes(m_dst + QStringLiteral("status")).startsWith("Name:"));
    }

    void sourceGoneBeforeCopy()
    {
        const QStringList files = makeSources({ 10, 20, 30 });
        prepare(files);
        QVERIFY(QFile::remove(m_src + files[1]));

        // The first file could still be opened, yet the missing second one ends the call with -13.
        QCOMPARE(m_engine->copyFiles(5, 90), -13);
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Open file (" + m_src + files[1] + ") for reading failed" }));
        // Every file is opened before the first one is written.
        QVERIFY(targetEntries().isEmpty());
    }

    void targetCannotBeCreated()
    {
        const QString name = QStringLiteral("doc/kelvo_en.pdf");
        QVERIFY(QDir().mkpath(m_src + QStringLiteral("doc")));
        QVERIFY(writeBytes(m_src + name, pattern(100)));
        // file0.bin comes first in the list and doc/kelvo_en.pdf second, so one good copy precedes
        // the failure.
        const QStringList files = makeSources({ 10 }) << name;
        prepare(files);

        // The folder list names no doc folder and none exists below the target, so the second file
        // has nowhere to go.
        QCOMPARE(m_engine->copyFiles(5, 90), -13);
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Creating file (" + m_dst + name + ") failed" }));
        // A failure does not take back files that were already copied.
        QCOMPARE(readBytes(m_dst + files[0]), pattern(10, 0));
    }

    void readFailure()
    {
        // Reading a process's memory at address 0 fails with an I/O error.
        QCOMPARE(m_engine->setSourceDir(QStringLiteral("/proc/self")), 0);
        m_engine->setTargetDir(m_dst);
        m_engine->setDirList({ QString() });
        // The file exists and can be opened, so the check and the opening succeed and the error
        // appears at the first read.
        QCOMPARE(m_engine->checkFiles({ QStringLiteral("mem") }), 1);

        QCOMPARE(m_engine->copyFiles(5, 90), -5);
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Reading data from file (/proc/self/mem)" }));
    }

    void writeFailure_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QByteArray>("existing"); // null: no target file yet
        // The first 65536 bytes fit and move the bar to 5 + 85 / 3, that is 33. The second block
        // has room for only 34464 bytes.
        QTest::newRow("in the second block") << 100000 << QList<int> { 5, 33 } << QByteArray();
        // The limit is smaller than one block, so the bar does not leave its start value.
        QTest::newRow("in the first block") << 30000 << QList<int> { 5 } << QByteArray();
        QTest::newRow("over an old file") << 100000 << QList<int> { 5, 33 } << pattern(5000, 3);
    }

    void writeFailure()
    {
        QFETCH(int, limit);
        QFETCH(QByteArray, existing);
        const QStringList files = makeSources({ 3 * 65536 });
        if (!existing.isNull())
            QVERIFY(writeBytes(m_dst + files[0], existing));
        prepare(files);

        // A file size limit makes a write come up short.
        struct rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        small.rlim_cur = rlim_t(limit);
        // By default SIGXFSZ ends the process. Ignored, it lets the write report the failure to
        // the engine.
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int result = m_engine->copyFiles(5, 90);
        // Limit and handler are put back before the first comparison, because a failing QCOMPARE
        // leaves the function and the limit would stay for the tests after it.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);

        QCOMPARE(result, -5);
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Writing data to file (" + m_dst + files[0] + ")" }));
        // No partial file is left, and an old target is whole.
        QCOMPARE(targetEntries(), existing.isNull() ? QStringList() : QStringList { files[0] });
        if (!existing.isNull())
            QCOMPARE(readBytes(m_dst + files[0]), existing);
        QTEST(m_bar.values, "main");
    }

    void copyNeverDestroysItsSource_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("same folder twice") << "same folder";
        QTest::newRow("target folder links to the source folder") << "folder link";
        QTest::newRow("target file links to the source file") << "file link";
        QTest::newRow("target file is a hard link to the source file") << "hard link";
    }

    void copyNeverDestroysItsSource()
    {
        QFETCH(QString, how);
        const QStringList files = makeSources({ 70000, 300 });
        QString target = m_dst;
        if (how == QLatin1String("same folder")) {
            // In the two folder rows both files coincide with their targets; in the two link rows
            // just the second one does.
            target = m_src;
        } else if (how == QLatin1String("folder link")) {
            target = m_dir->path() + QStringLiteral("/linked/");
            // The final slash is cut off because a link cannot be created under a name that ends
            // in one.
            QVERIFY(QFile::link(m_src, target.chopped(1)));
        } else if (how == QLatin1String("file link")) {
            QVERIFY(QFile::link(m_src + files[1], m_dst + files[1]));
        } else {
            // QFile::link() makes symbolic links, so the hard link needs the system call. No path
            // comparison can reveal it, since both names are equal entries for the same file.
            QCOMPARE(::link(QFile::encodeName(m_src + files[1]).constData(),
                         QFile::encodeName(m_dst + files[1]).constData()),
                0);
        }
        QCOMPARE(m_engine->setSourceDir(m_src), 0);
        QCOMPARE(m_engine->setTargetDir(target), 0);
        QCOMPARE(m_engine->setDirList({ QString() }), 1);
        QCOMPARE(m_engine->checkFiles(files), 2);

        QCOMPARE(m_engine->copyFiles(5, 90), -14);
        // There is one message, and it names the second file even where both coincide.
        QCOMPARE(ErrorLog::messages(),
            QStringList { "Error: File (" + target + files[1] + ") would be copied onto itself" });
        // The first file is checked as well: in the link rows it could have been copied, but the
        // refusal comes before that.
        QCOMPARE(readBytes(m_src + files[0]), pattern(70000, 0));
        QCOMPARE(readBytes(m_src + files[1]), pattern(300, 1));
        // Refused before anything was written.
        QCOMPARE(QDir(m_src).entryList(QDir::Files | QDir::Hidden), files);
    }

    void plantedLinkIsReplacedNotWrittenThrough()
    {
        const QStringList files = makeSources({ 1000 });
        const QString outside = m_dir->path() + QStringLiteral("/outside");
        QVERIFY(writeBytes(outside, "precious"));
        // The link leads to a file that is not the source, so this is no copy onto itself and the
        // call has to succeed.
        QVERIFY(QFile::link(outside, m_dst + files[0]));
        prepare(files);

        QCOMPARE(m_engine->copyFiles(5, 90), 1);
        QCOMPARE(readBytes(outside), QByteArray("precious"));
        const QFileInfo copy(m_dst + files[0]);
        // The link itself gives way to a regular file. Opening the target name for writing would
        // have followed the link and overwritten the file outside.
        QVERIFY(!copy.isSymLink());
        QCOMPARE(readBytes(m_dst + files[0]), pattern(1000, 0));
        QCOMPARE(targetEntries(), files);
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void onlyPlainSourceFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("folder") << "folder";
    }

    void onlyPlainSourceFiles()
    {
        QFETCH(QString, kind);
        const QString name = QStringLiteral("kelvo");
        // A pipe without a writer would block whoever opens it for reading.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(m_src + name).constData(), 0644), 0);
        else
            QVERIFY(QDir().mkpath(m_src + name));
        QCOMPARE(m_engine->setSourceDir(m_src), 0);
        m_engine->setTargetDir(m_dst);
        m_engine->setDirList({ QString() });
        // The check asks only whether the name exists, so a pipe or a folder passes it. The kind
        // of file is judged in copyFiles().
        QCOMPARE(m_engine->checkFiles({ name }), 1);

        QCOMPARE(m_engine->copyFiles(5, 90), -13);
        QCOMPARE(ErrorLog::messages(),
            QStringList { "Error: Open file (" + m_src + name + ") for reading failed" });
        QVERIFY(targetEntries().isEmpty());
    }
};

QTEST_MAIN(TestInstallerCopy)
#include "tst_installer_copy.moc"
