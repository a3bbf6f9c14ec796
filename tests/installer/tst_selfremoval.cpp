/*
 * Tests the script that deletes setup's own files once an uninstall is over, from the wording of
 * its lines to real runs. batchLines() and shellLines() produce the lines, writeScript() stores
 * them in a new file whose path it first passes to a callback, and run() combines both with a
 * launcher that decides the form. The batch form is only compared as text, while the shell form is
 * executed by /bin/sh on temporary trees. Tests of run() point TMPDIR at a folder of their own
 * during the call, so that they can see what is left there.
 */
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"
#include "productinfo.h"
#include "selfremoval.h"
#include "shscriptlauncher.h"
#include "specialfolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A batch launcher that records what it was handed and starts nothing.
class RecordingLauncher : public ScriptLauncher
{
public:
    // What start() reports; false plays a launch that failed.
    bool starts = true;
    // Mutable because the interface's content() and start() are const, yet have to leave a record
    // here.
    mutable QStringList lines;
    mutable QString started;

    Form form() const override { return Form::Batch; }
    QString fileSuffix() const override { return QStringLiteral(".bat"); }
    QByteArray content(const QStringList &scriptLines) const override
    {
        lines = scriptLines;
        return scriptLines.join(QLatin1String("\r\n")).toUtf8();
    }
    bool start(const QString &script) const override
    {
        started = script;
        return starts;
    }
};

// The script the uninstaller leaves behind: its lines in both forms, and the Linux one run for
// real on a temporary tree.
class TestSelfRemoval : public QObject
{
    Q_OBJECT

private:
    // Not reset between tests: each one that builds an engine assigns its own paths first.
    FakeFolders m_folders;
    NoBlockTransfer m_transfer;

    // Hidden and system entries are listed too, so no leftover goes unnoticed, and sorting by name
    // lets the result be compared with a fixed list.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private Q_SLOTS:
    void batchLines_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("programFiles");
        QTest::addColumn<QStringList>("rmdirs"); // the folders removed, after the program folder

        QTest::newRow("default folder")
            << "C:\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\"
            << "C:\\Program Files (x86)\\"
            << QStringList { "C:\\Program Files (x86)\\Ostrafen Engineering\\" };
        // The program files folder is given in lower case here and still ends the climb after one
        // parent, so the comparison ignores case.
        QTest::newRow("blanks, quote, dollar and percent")
            << "C:\\Program Files (x86)\\It's $5 100%\\kelvo\\"
            << "c:\\program files (x86)\\"
            << QStringList { "C:\\Program Files (x86)\\It's $5 100%%\\" };
        QTest::newRow("directly below a drive root")
            << "D:\\Tools\\"
            << "C:\\Program Files (x86)\\" << QStringList();
        // The stop folder is the 32-bit one: the 64-bit folder's rmdir fails harmlessly.
        QTest::newRow("64-bit program files")
            << "C:\\Program Files\\Ostrafen Engineering\\kelvo\\"
            << "C:\\Program Files (x86)\\"
            << QStringList { "C:\\Program Files\\Ostrafen Engineering\\", "C:\\Program Files\\" };
    }

    void batchLines()
    {
        QFETCH(QString, folder);
        QFETCH(QString, programFiles);
        QFETCH(QStringList, rmdirs);
        const QString script = QStringLiteral("C:\\Temp\\kelvaro-uninstall-1.bat");
        // A batch file reads a percent sign as the start of a variable, so paths double it: 100%
        // becomes 100%%.
        const QString p = QString(folder).replace(u'%', QLatin1String("%%"));
        // Windows will not delete a program that is still running, so the script repeats the del
        // until setup.exe is gone. It changes to the root first, because a folder in use as the
        // current one cannot be removed.
        QStringList expected { "@echo off", "cd \\", ":repeat", "del \"" + p + "setup.exe\"",
            "if exist \"" + p + "setup.exe\" goto repeat", "rmdir \"" + p + "\"" };
        for (const QString &parent : rmdirs)
            expected << "rmdir \"" + parent + "\"";
        // Has to be last: the command interpreter reads a batch file while running it, so nothing
        // after this line could be relied on.
        expected << "del \"" + script + "\"";
        QCOMPARE(
            SelfRemoval::batchLines(folder, { QStringLiteral("setup.exe") }, programFiles, script),
            expected);
    }

    void shellLines()
    {
        // Inside single quotes the shell leaves $ and % alone; only the apostrophe needs care and
        // becomes '\'', which closes the quotes, adds an escaped one and opens them again. The
        // climb removes kelvo and its parent and ends at the stop /r/opt/.
        const QString folder = QStringLiteral("/r/opt/It's $HOME 100%/kelvo/");
        const QStringList lines = SelfRemoval::shellLines(folder, { QStringLiteral("setup") },
            { QStringLiteral("/r/opt/"), QStringLiteral("/r") }, QStringLiteral("/tmp/x'y.sh"));
        QCOMPARE(lines,
            QStringList({ "#!/bin/sh", "rm -f '/r/opt/It'\\''s $HOME 100%/kelvo/setup'",
                "rmdir '/r/opt/It'\\''s $HOME 100%/kelvo' 2>/dev/null",
                "rmdir '/r/opt/It'\\''s $HOME 100%' 2>/dev/null", "rm -f '/tmp/x'\\''y.sh'" }));
        // Folders go by rmdir, which fails on one that still has content. A recursive delete would
        // take the user's files along, so the option may not appear at all.
        QVERIFY(!lines.join(u'\n').contains(QLatin1String("-r")));
    }

    // The script written for a tree of awkward names and run by /bin/sh: it removes the setup
    // file and the empty folders up to its stop, and itself, and nothing else.
    void shellScriptRuns()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/root/");
        const QString folder = root + QStringLiteral("opt/It's $HOME 100% `x`/kelvo/");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(root + QStringLiteral("opt/Other")));
        QVERIFY(writeBytes(folder + QStringLiteral("setup"), "x"));
        const QString temp = dir.path() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temp));
        // What someone planted in the temporary folder stays as it is.
        QVERIFY(writeBytes(temp + QStringLiteral("/__uninst.bat"), "planted"));

        // The lines can only be made once the file name is known, since the script's last line
        // deletes the script itself. That is why the content comes from a callback.
        const QString script
            = SelfRemoval::writeScript(temp, QStringLiteral(".sh"), [&](const QString &path) {
                  return QFile::encodeName(
                      SelfRemoval::shellLines(folder, { QStringLiteral("setup") },
                          { root + QStringLiteral("opt/"), root }, path)
                          .join(u'\n')
                      + u'\n');
              });
        QVERIFY(!script.isEmpty());
        // Waits for the script to end. The exit code is that of its last command, so an rmdir that
        // fails on the way would not show here but in the listings below.
        QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), { script }), 0);

        QCOMPARE(entries(root + QStringLiteral("opt")), QStringList { "Other" });
        QCOMPARE(entries(temp), QStringList { "__uninst.bat" });
        QCOMPARE(readBytes(temp + QStringLiteral("/__uninst.bat")), QByteArray("planted"));
    }

    void scriptIsFreshAndPrivate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QStringList seen;
        const QString first
            = SelfRemoval::writeScript(dir.path(), QStringLiteral(".sh"), [&](const QString &path) {
                  seen << path;
                  return QByteArray("echo\n");
              });
        const QString second = SelfRemoval::writeScript(dir.path(), QStringLiteral(".sh"),
            [](const QString &) { return QByteArray("echo\n"); });
        // The callback ran once, and with the very path that was returned.
        QCOMPARE(seen, QStringList { first });
        QVERIFY(first.startsWith(dir.path() + u'/') && first.endsWith(QLatin1String(".sh")));
        QVERIFY(first != second);
        QCOMPARE(readBytes(first), QByteArray("echo\n"));
        // On Unix, Qt reports the current user's rights beside the owner's, so each right appears
        // twice. The mask keeps the group and other bits as well, and any right granted there
        // makes the comparison fail.
        QCOMPARE(QFile::permissions(first) & 0x7777,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                | QFile::WriteUser | QFile::ExeUser);
    }

    void unwritableFolderGivesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        bool asked = false;
        QVERIFY(SelfRemoval::writeScript(
            dir.path() + QStringLiteral("/missing"), QStringLiteral(".sh"), [&](const QString &) {
                asked = true;
                return QByteArray("x");
            }).isEmpty());
        // The content is not even requested when the file cannot be created.
        QVERIFY(!asked);
        QVERIFY(entries(dir.path()).isEmpty());
    }

    // The whole step as the action page runs it: a detached /bin/sh that ends on its own.
    void runRemovesTheInstallersCopy_data()
    {
        QTest::addColumn<bool>("tempUsable");
        QTest::newRow("script written and started") << true;
        QTest::newRow("no temporary folder: nothing started") << false;
    }

    void runRemovesTheInstallersCopy()
    {
        QFETCH(bool, tempUsable);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + QStringLiteral("/root/");
        const QString folder = root + QStringLiteral("opt/Ostrafen Engineering/kelvo/");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(root + QStringLiteral("var/lib")));
        for (const QString &name : Product::setupFiles())
            QVERIFY(writeBytes(folder + name, "x"));
        const QString temp = dir.path() + QStringLiteral("/tmp");
        // Without this folder TMPDIR names a path that does not exist, and run() has nowhere to
        // write its script.
        if (tempUsable)
            QVERIFY(QDir().mkpath(temp));
        m_folders.paths = { { Csidl::ProgramFilesX86, root + QStringLiteral("opt/") },
            { Csidl::CommonAppData, root + QStringLiteral("var/lib/") } };
        const InstallEngine engine(engineOn(m_folders, m_transfer));

        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        const bool started = SelfRemoval::run(engine, ShScriptLauncher(), folder);
        // Put back before the first check, because a failing check leaves the function at once and
        // later tests would keep the changed folder.
        qputenv("TMPDIR", oldTemp);

        QCOMPARE(started, tempUsable);
        if (!tempUsable) {
            // Gives a script started by mistake time to act; without the wait, the files would
            // still be there in either case.
            QTest::qWait(200);
            // The listing is sorted by name, so setupFiles() has to be in that order too.
            QCOMPARE(entries(folder), Product::setupFiles());
            return;
        }
        // The script runs detached from the test, so its effect can only be polled for.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QFileInfo::exists(root + QStringLiteral("opt/Ostrafen Engineering")), 5000);
        // The script removes itself after the folders, so its own end is awaited separately.
        QTRY_VERIFY_WITH_TIMEOUT(entries(temp).isEmpty(), 5000);
        // opt is empty by now and an rmdir would succeed, so its survival shows that the climb
        // stopped at the program files folder.
        QCOMPARE(entries(root), QStringList({ "opt", "var" }));
    }

    // The launcher's form picks the lines, with paths in that form, and a script that could
    // not be started does not stay.
    void runFollowsTheLauncher_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("start fails: no script stays") << false;
    }

    void runFollowsTheLauncher()
    {
        QFETCH(bool, starts);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        m_folders.paths = { { Csidl::ProgramFilesX86, QStringLiteral("/r/Program Files (x86)/") } };
        const InstallEngine engine(engineOn(m_folders, m_transfer));
        RecordingLauncher launcher;
        launcher.starts = starts;

        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const bool started = SelfRemoval::run(
            engine, launcher, QStringLiteral("/r/Program Files (x86)/Ostrafen Engineering/kelvo/"));
        qputenv("TMPDIR", oldTemp);

        QCOMPARE(started, starts);
        QCOMPARE(QFileInfo(launcher.started).path(), dir.path());
        QVERIFY(launcher.started.endsWith(QLatin1String(".bat")));
        // The engine and run() are given forward slashes, but the batch lines must carry
        // backslashes throughout.
        const QString program
            = QStringLiteral("\\r\\Program Files (x86)\\Ostrafen Engineering\\kelvo\\");
        QCOMPARE(launcher.lines.mid(0, 4),
            QStringList({ "@echo off", "cd \\", ":repeat",
                "del \"" + program + Product::setupFiles().first() + "\"" }));
        // The path given to the launcher keeps its slashes, while the same path inside the script
        // is converted.
        QCOMPARE(launcher.lines.last(),
            "del \"" + QString(launcher.started).replace(u'/', u'\\') + "\"");
        // The recording launcher runs nothing, so after a successful start the script is still
        // there; after a failed one run() has to delete it.
        QCOMPARE(entries(dir.path()),
            starts ? QStringList { QFileInfo(launcher.started).fileName() } : QStringList());
    }
};

// A core application is enough here, so the test needs no display.
QTEST_GUILESS_MAIN(TestSelfRemoval)
#include "tst_selfremoval.moc"
