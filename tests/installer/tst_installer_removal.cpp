/*
 * Runs the install engine's backup and removal calls against real files in a temporary folder and
 * checks return codes, progress values, error messages and what is left on disk. Before every
 * test, and every data row, init() builds a new folder and a new engine, so neither files nor the
 * engine's target and backup state carry over. Errors reach the tests through ErrorLog and
 * progress through m_bar, and both are emptied there as well. Pin makes one file undeletable for
 * as long as it is in scope, for the failure case.
 */
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps a file from being deleted, the way a running program holds its file on Windows:
// the immutable flag for root, a read-only folder for everyone else.
class Pin
{
public:
    // Root is not held back by folder permissions, so it needs the immutable flag. For other
    // users, deleting a file takes write permission on its folder, which is withdrawn here. Check
    // ok() before relying on the pin.
    explicit Pin(const QString &file)
        : m_file(file)
        , m_folder(QFileInfo(file).absolutePath())
        , m_root(geteuid() == 0)
    {
        m_ok = m_root ? setImmutable(true) : QFile::setPermissions(m_folder, readOnlyFolder());
    }
    // Undoes the pin so that the temporary folder can be deleted afterwards. Only the owner's
    // write bit is added back, not the folder's exact former permissions.
    ~Pin()
    {
        if (m_root)
            setImmutable(false);
        else
            QFile::setPermissions(m_folder, readOnlyFolder() | QFile::WriteOwner);
    }
    bool ok() const { return m_ok; }

private:
    static QFile::Permissions readOnlyFolder()
    {
        // The execute bits stay set because without them entries inside the folder could not be
        // reached, and checks such as exists() would fail.
        return QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    }
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        // The flags are read first so that the others survive the change. If reading fails, the
        // write is skipped, as it would replace them with a value built from 0.
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QString m_file;
    QString m_folder;
    bool m_root;
    bool m_ok = false;
};

} // namespace

// Setting the old program folder aside, deleting the backup and deleting trees, on real files.
class TestInstallerRemoval : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeFolders m_folders;
    EngineTransfer m_transfer;
    std::unique_ptr<InstallEngine> m_engine;
    RecordedBar m_bar;
    QString m_base; // with a final '/'

    QString path(const char *relative) const { return m_base + QLatin1String(relative); }
    // Follows links, so a link whose target is missing counts as absent.
    bool exists(const char *relative) const { return QFileInfo::exists(path(relative)); }
    bool isLink(const char *relative) const { return QFileInfo(path(relative)).isSymLink(); }
    // The target is stored as written, so a relative one resolves from the folder that holds the
    // link, while name is taken from the test folder.
    bool link(const char *target, const char *name) const
    {
        return QFile::link(QLatin1String(target), path(name));
    }

    // A product folder with two files.
    bool makeProgramFolder(const char *relative) const
    {
        return QDir().mkpath(path(relative))
            && writeBytes(path(relative) + QStringLiteral("/kelvo"), "program")
            && writeBytes(path(relative) + QStringLiteral("/kelvo_en.pdf"), "manual");
    }

private Q_SLOTS:
    // The order matters: m_base needs the new folder, and the engine must exist before its handler
    // and bar are set. Messages are cleared last, which drops anything recorded during the setup.
    // Replacing m_dir deletes the previous test's folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_base = m_dir->path() + QLatin1Char('/');
        m_engine = std::make_unique<InstallEngine>(engineOn(m_folders, m_transfer));
        m_engine->setErrorHandler(&ErrorLog::record);
        m_bar.clear();
        QVERIFY(m_engine->setProgressBars(m_bar.widget(), nullptr));
        ErrorLog::messages().clear();
    }

    void backupAndRemoveBackup()
    {
        QVERIFY(makeProgramFolder("kelvo"));
        m_engine->setTargetDir(path("kelvo"));

        QCOMPARE(m_engine->backupTarget(3, 5), 0);
        QVERIFY(m_engine->backupMade());
        QVERIFY(!exists("kelvo"));
        QCOMPARE(readBytes(path("kelvo.backup/kelvo")), QByteArray("program"));
        // The two arguments are the progress values on entry and on completion.
        QCOMPARE(m_bar.values, QList<int>({ 3, 5 }));

        // Plays the newly installed program folder, which has to survive when the backup beside it
        // is deleted.
        QVERIFY(QDir().mkpath(path("kelvo")));
        m_bar.clear();
        QCOMPARE(m_engine->removeBackup(98, 100), 0);
        QVERIFY(!exists("kelvo.backup"));
        QVERIFY(exists("kelvo"));
        QCOMPARE(m_bar.values, QList<int>({ 98, 100 }));
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void nothingToBackUp()
    {
        QVERIFY(makeProgramFolder("kelvo"));
        // The final slash must not end up in the backup's name: the result is still kelvo.backup
        // next to the folder, as the check at the end shows.
        m_engine->setTargetDir(path("kelvo/"));
        QCOMPARE(m_engine->backupTarget(3, 5), 0);
        QVERIFY(m_engine->backupMade());

        // The folder is gone now: the next call finds nothing and says so.
        m_bar.clear();
        // A missing folder gives -2 and resets backupMade(), yet the bar still reaches its end
        // value.
        QCOMPARE(m_engine->backupTarget(3, 5), -2);
        QVERIFY(!m_engine->backupMade());
        QCOMPARE(m_bar.values, QList<int>({ 3, 5 }));

        m_bar.clear();
        // With backupMade() false, removeBackup() leaves before its end value, so the bar shows 98
        // only. The backup from the first call stays on disk.
        QCOMPARE(m_engine->removeBackup(98, 100), -2);
        QCOMPARE(m_bar.values, QList<int>({ 98 }));
        QVERIFY(exists("kelvo.backup/kelvo"));
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void backupRenameFails()
    {
        QVERIFY(makeProgramFolder("kelvo"));
        // A folder with content already occupies the backup name, which makes the rename fail.
        QVERIFY(QDir().mkpath(path("kelvo.backup")));
        QVERIFY(writeBytes(path("kelvo.backup/stale"), "left from an earlier run"));
        m_engine->setTargetDir(path("kelvo"));

        // The failed rename shows only in the error message: the result is 0 and backupMade() is
        // true, although the program folder has not moved.
        QCOMPARE(m_engine->backupTarget(3, 5), 0);
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Renaming directory (" + path("kelvo/") + ") failed" }));
        QVERIFY(m_engine->backupMade());
        QCOMPARE(m_bar.values, QList<int>({ 3, 5 }));
        QCOMPARE(readBytes(path("kelvo/kelvo")), QByteArray("program"));
        QVERIFY(exists("kelvo.backup/stale"));

        // As backupMade() is true, the older folder under the backup name is deleted, stale file
        // included, and the program folder stays.
        QCOMPARE(m_engine->removeBackup(98, 100), 0);
        QVERIFY(!exists("kelvo.backup"));
        QVERIFY(exists("kelvo/kelvo"));
    }

    void backupNeedsTarget()
    {
        QCOMPARE(m_engine->backupTarget(3, 5), -12);
        QCOMPARE(m_engine->removeBackup(98, 100), -12);
        // Both calls set their start value before they look for a target, then return -12 without
        // reaching the end value.
        QCOMPARE(m_bar.values, QList<int>({ 3, 98 }));
        QVERIFY(!m_engine->backupMade());
    }

    // Links must be deleted themselves and never followed, or the files in outside would be lost.
    // Hidden entries have to be found too, since a folder can only be removed once it is empty.
    void removeTree()
    {
        QVERIFY(QDir().mkpath(path("outside/inner")));
        QVERIFY(writeBytes(path("outside/keep.txt"), "keep"));
        QVERIFY(writeBytes(path("outside/inner/also.txt"), "also"));

        QVERIFY(QDir().mkpath(path("top/sub/deep")));
        QVERIFY(QDir().mkpath(path("top/.hiddendir")));
        QVERIFY(writeBytes(path("top/a.txt"), "a"));
        QVERIFY(writeBytes(path("top/.hidden"), "h"));
        QVERIFY(writeBytes(path("top/.hiddendir/x"), "x"));
        QVERIFY(writeBytes(path("top/sub/deep/file"), "f"));
        QVERIFY(writeBytes(path("top/readonly.txt"), "r"));
        QVERIFY(QFile::setPermissions(path("top/readonly.txt"), QFile::ReadOwner));
        // Opening a fifo for reading waits for a writer, so a removal that opened its entries
        // could hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(path("top/sub/fifo")).constData(), 0600), 0);
        QVERIFY(link("../outside/keep.txt", "top/link-to-file"));
        QVERIFY(link(qPrintable(path("outside")), "top/link-to-folder"));
        // Points back to top, so a removal that followed it would walk into the tree it is already
        // deleting.
        QVERIFY(link("..", "top/sub/link-up"));
        // An existence check reports this link as absent; skipping it for that reason would leave
        // top not empty.
        QVERIFY(link("nowhere", "top/broken-link"));

        QVERIFY(m_engine->removePath(path("top"), false));
        QVERIFY(!exists("top"));
        QVERIFY(ErrorLog::messages().isEmpty());
        QCOMPARE(readBytes(path("outside/keep.txt")), QByteArray("keep"));
        QCOMPARE(readBytes(path("outside/inner/also.txt")), QByteArray("also"));
    }

    void removeOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "file.txt";
        QTest::newRow("link to a folder") << "link";
        // With a final slash the system resolves the path to the linked folder, but still only the
        // link may go.
        QTest::newRow("link to a folder, final slash") << "link/";
        QTest::newRow("link to a file") << "filelink";
        QTest::newRow("empty folder, final slash") << "empty/";
    }

    void removeOne()
    {
        QFETCH(QString, name);
        QVERIFY(makeProgramFolder("target"));
        QVERIFY(QDir().mkpath(path("empty")));
        QVERIFY(writeBytes(path("file.txt"), "x"));
        QVERIFY(link("target", "link"));
        QVERIFY(link("target/kelvo", "filelink"));

        QVERIFY(m_engine->removePath(m_base + name, false));
        // Existence alone would not prove the removal of a link, because a link left behind with
        // its target gone also reads as absent.
        QVERIFY(!QFileInfo::exists(m_base + name) && !QFileInfo(m_base + name).isSymLink());
        QCOMPARE(readBytes(path("target/kelvo")), QByteArray("program"));
        QCOMPARE(readBytes(path("target/kelvo_en.pdf")), QByteArray("manual"));
        QVERIFY(ErrorLog::messages().isEmpty());
    }

    void removeMissing()
    {
        QVERIFY(!m_engine->removePath(path("gone/"), false));
        // The message repeats the path as passed, final slash included, and speaks of a file. In
        // quiet mode a missing path counts as success.
        QCOMPARE(ErrorLog::messages(),
            QStringList({ "Error: Removal of file (" + path("gone/") + ") failed" }));
        QVERIFY(m_engine->removePath(path("gone"), true));
    }

    void removeWhatResists_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("reported") << false;
        QTest::newRow("quiet") << true;
    }

    void removeWhatResists()
    {
        QFETCH(bool, quiet);
        QVERIFY(QDir().mkpath(path("top/sub")));
        QVERIFY(QDir().mkpath(path("top/other")));
        QVERIFY(writeBytes(path("top/a.txt"), "a"));
        QVERIFY(writeBytes(path("top/other/b.txt"), "b"));
        QVERIFY(writeBytes(path("top/sub/setup"), "in use"));
        // Created after the files, because for ordinary users it makes top/sub read-only. As a
        // local object it is undone even when a failing check returns early.
        const Pin pin(path("top/sub/setup"));
        QVERIFY2(pin.ok(), "cannot pin a file on this file system");

        // Quiet mode reports success even though part of the tree remains; otherwise the result is
        // false.
        QCOMPARE(m_engine->removePath(path("top"), quiet), quiet);
        const QStringList expected
            = { "Error: Removal of file (" + path("top/sub/setup") + ") failed",
                  "Error: Removal of directory (" + path("top/sub/") + ") failed",
                  "Error: Removal of directory (" + path("top/") + ") failed" };
        QCOMPARE(ErrorLog::messages(), quiet ? QStringList() : expected);
        QVERIFY(exists("top/sub/setup"));
        // A failure does not stop the removal: everything outside the pinned file's own chain of
        // folders is still deleted.
        QVERIFY(!exists("top/a.txt"));
        QVERIFY(!exists("top/other"));
    }
};

// The progress bar is a widget and needs an application object, which this macro creates before
// the test object.
QTEST_MAIN(TestInstallerRemoval)
#include "tst_installer_removal.moc"
