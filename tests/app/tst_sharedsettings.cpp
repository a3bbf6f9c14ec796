// The shared settings file against what another local user can plant in the data folder, and
// two programs sharing it. Real files in temporary folders; where the runner is root, the cases
// that need an ordinary user run this program again as one (setpriv).
#include "aclfolderaccess.h"
#include "seconduser.h"
#include "sharedfolderfiles.h"
#include "sharedsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Set by a parent run for the child it starts as another user. A test that finds them set knows
// that it is the child and which folder or step it has to handle; in a normal run both are empty.
const char *const kChildFolder = "KELVARO_SHARED_SETTINGS_FOLDER";
const char *const kChildStep = "KELVARO_SHARED_SETTINGS_STEP";

// The marker keeps a file that cannot be opened apart from an empty one; ordinaryUser() expects it
// where no readable file may exist.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// System brings in dangling links, FIFOs and devices, and Hidden brings in names with a leading
// dot, so leftovers of these kinds show up too.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// An ordinary user made for these tests ("uid:gid"); empty where the runner is not root or the
// tools are missing.
QString makeOrdinaryUser(const char *name = SecondUser::name)
{
    // Without root rights the program cannot switch to another user, so the callers get an empty
    // string and choose another way or skip.
    if (::geteuid() != 0 || SecondUser::setpriv().isEmpty())
        return QString();
    const int uid = SecondUser::uid(name);
    const int gid = SecondUser::gid(name);
    return uid < 0 || gid < 0 ? QString() : QStringLiteral("%1:%2").arg(uid).arg(gid);
}

// Runs one test function of this program again as user ("uid:gid") with env added; its output
// when it fails, else empty.
QByteArray runAs(const QString &user, const QString &function, const QProcessEnvironment &add)
{
    QProcess child;
    // The child keeps the environment of this run, with the added variables on top, which is how
    // it learns its folder and step.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(add);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Needs the "uid:gid" form: an empty user would leave no second part to read, so callers check
    // for that first.
    const QStringList ids = user.split(QLatin1Char(':'));
    // Dropping the additional groups matters, as the child would otherwise keep group rights of
    // root. The function may name one data row, as in "ordinaryUser:row".
    child.start(SecondUser::setpriv(),
        { QStringLiteral("--reuid=") + ids[0], QStringLiteral("--regid=") + ids[1],
            QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), function });
    // Also reached when the program could not be started. After a minute the child is given up,
    // and QProcess ends it when it goes out of scope.
    if (!child.waitForFinished(60000))
        return "did not end";
    // A QTest program returns the number of failed tests, so 0 means that none failed. Otherwise
    // the merged output goes into the parent's failure message.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        ? QByteArray()
        : child.readAll() + "(exit " + QByteArray::number(child.exitCode()) + ")";
}

} // namespace

class TestSharedSettings : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole run. outside() names files next to the data folder, so they are on the
    // same file system but do not appear in entries(m_folder).
    QTemporaryDir m_dir;
    QString m_folder;

    QString ini() const { return m_folder + QStringLiteral("/kelvo.ini"); }
    QString outside(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

private Q_SLOTS:
    // Makes an empty data folder before every test row. Files made through outside() stay, so
    // tests write them again before use.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("data"));
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
    }

    void readStates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("bytes");
        // Foreign covers names that are not a plain file with a single name: links, FIFOs, devices
        // and second hard links. Refused covers a folder and a file above the size limit. In both
        // cases no bytes are handed out.
        const int foreign = int(SharedFileState::Foreign);
        const int refused = int(SharedFileState::Refused);
        QTest::newRow("missing") << "missing" << int(SharedFileState::Missing) << QByteArray();
        QTest::newRow("file") << "file" << int(SharedFileState::Writable) << QByteArray("[a]\n");
        QTest::newRow("empty file") << "empty" << int(SharedFileState::Writable) << QByteArray();
        // The limit itself is still allowed; the next row has one byte more and is refused.
        QTest::newRow("exactly the limit") << "limit" << int(SharedFileState::Writable)
                                           << QByteArray(SharedSettings::MaxFileBytes, 'x');
        QTest::newRow("one byte above") << "above" << refused << QByteArray();
        QTest::newRow("1 GiB sparse") << "huge" << refused << QByteArray();
        QTest::newRow("folder") << "folder" << refused << QByteArray();
        QTest::newRow("link to a file") << "link" << foreign << QByteArray();
        QTest::newRow("dangling link") << "dangling" << foreign << QByteArray();
        QTest::newRow("FIFO") << "fifo" << foreign << QByteArray();
        QTest::newRow("second hard link") << "hard link" << foreign << QByteArray();
        QTest::newRow("device") << "device" << foreign << QByteArray();
    }

    // Nothing planted is followed, waited on or read beyond the limit.
    void readStates()
    {
        QFETCH(QString, kind);
        QFETCH(int, state);
        QFETCH(QByteArray, bytes);
        // The private file that the link and hard link rows lead to. Its text must not turn up in
        // the bytes read.
        const QString victim = outside("victim");
        QVERIFY(writeAll(victim, "[private]\nsecret=1\n"));
        if (kind == QLatin1String("file"))
            QVERIFY(writeAll(ini(), "[a]\n"));
        if (kind == QLatin1String("empty"))
            QVERIFY(writeAll(ini(), QByteArray()));
        if (kind == QLatin1String("limit"))
            QVERIFY(writeAll(ini(), bytes));
        if (kind == QLatin1String("above"))
            QVERIFY(writeAll(ini(), QByteArray(SharedSettings::MaxFileBytes + 1, 'x')));
        if (kind == QLatin1String("huge")) {
            // Growing the file by resize gives it a size of 1 GiB without writing that much data.
            QFile file(ini());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30));
        }
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(ini()));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, ini()));
        if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside("nothing"), ini()));
        // Opening a FIFO for reading normally blocks until someone writes to it, so a wrong open
        // would make the test hang.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(ini()).constData(), 0666), 0);
        if (kind == QLatin1String("hard link"))
            QVERIFY(
                ::link(QFile::encodeName(victim).constData(), QFile::encodeName(ini()).constData())
                == 0);
        // Making a device node needs special rights, so without them the row is skipped and not
        // failed.
        if (kind == QLatin1String("device")
            && ::mknod(QFile::encodeName(ini()).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("no right to make a device");

        // Starts with other text because the call has to set the bytes in every state; where
        // nothing is read they must end up empty.
        QByteArray read = "stale";
        QCOMPARE(int(readSharedFile(ini(), SharedSettings::MaxFileBytes, &read)), state);
        QCOMPARE(read, bytes);
        // Opening through the dangling link for writing could have created its target.
        QVERIFY(!QFileInfo::exists(outside("nothing")));
    }

    // The in-place write, for folders that take no new names, never reaches a file through a
    // second name of it.
    void overwriteRefusesASecondHardLink()
    {
        const QString victim = outside("victim");
        QVERIFY(writeAll(victim, "private"));
        QCOMPARE(
            ::link(QFile::encodeName(victim).constData(), QFile::encodeName(ini()).constData()), 0);
        // Both names lead to the same file, so a write to the one would change the other.
        QVERIFY(!overwriteFile(ini(), "[General]\n"));
        QCOMPARE(readAll(victim), QByteArray("private"));
        // With the other name gone, ini() is the only name of the same file, and the same call is
        // now accepted.
        QVERIFY(QFile::remove(victim));
        QVERIFY(overwriteFile(ini(), "[General]\n"));
        QCOMPARE(readAll(ini()), QByteArray("[General]\n"));
    }

    void plantedNameIsReplacedNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a private file") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("second hard link of a private file") << "hard link";
    }

    // The planted thing is not read; the first write puts a plain file in its place.
    void plantedNameIsReplacedNeverWrittenThrough()
    {
        QFETCH(QString, kind);
        const QString victim = outside("victim");
        // Forms valid settings: if the file were read through the planted name, the key
        // private/secret would appear in the object.
        const QByteArray secret = "[private]\nsecret=1\n";
        QVERIFY(writeAll(victim, secret));
        QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(victim, ini()));
        if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(outside("nothing"), ini()));
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(ini()).constData(), 0666), 0);
        if (kind == QLatin1String("hard link"))
            QVERIFY(
                ::link(QFile::encodeName(victim).constData(), QFile::encodeName(ini()).constData())
                == 0);

        // Unlike a refused name, a planted one still gives a settings object, which starts without
        // any of its content.
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        QVERIFY(settings);
        QVERIFY(!settings->contains(QStringLiteral("private/secret")));
        settings->setValue(QStringLiteral("Refresh"), 300);
        // The write reaches the folder at the latest when the object goes, so everything below
        // looks at the finished file.
        settings.reset();

        // Had the write gone through the link or the second name, this file would hold the new
        // text now.
        QCOMPARE(readAll(victim), secret);
        QVERIFY(!QFileInfo::exists(outside("nothing")));
        const QFileInfo file(ini());
        QVERIFY(file.isFile() && !file.isSymLink());
        // The exact text shows that the file holds the one value set here and nothing taken over
        // from the planted file.
        QCOMPARE(readAll(ini()), QByteArray("[General]\nRefresh=300\n"));
        // No temporary or lock file may be left beside the new one.
        QCOMPARE(entries(m_folder), QStringList { "kelvo.ini" });
    }

    void refusedNameIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("1 GiB sparse file") << "huge";
    }

    // At the start no settings object is made; swapped in later, the writes are skipped.
    void refusedNameIsLeftAlone()
    {
        QFETCH(QString, kind);
        // Needed twice, before the first open and again while the program runs. The file row
        // starts with six bytes of valid text, so that a change at its beginning can be seen.
        const auto plant = [&] {
            if (kind == QLatin1String("folder"))
                return QDir().mkdir(ini()) && writeAll(ini() + QStringLiteral("/inside"), "x");
            QFile file(ini());
            return file.open(QIODevice::WriteOnly) && file.write("[GUI]\n") == 6
                && file.resize(qint64(1) << 30);
        };
        // The size and the first six bytes tell whether the large file was replaced, cut or
        // written over; for the folder its single entry does.
        const auto unchanged = [&] {
            if (kind == QLatin1String("folder"))
                return entries(ini()) == QStringList { "inside" };
            return QFileInfo(ini()).size() == qint64(1) << 30
                && readAll(ini()).left(6) == QByteArray("[GUI]\n");
        };
        QVERIFY(plant());
        QVERIFY(!SharedSettings::open(ini()));
        QVERIFY(unchanged());

        // Clears away either kind: one of the two calls removes what was planted and the other has
        // nothing to do.
        QDir(ini()).removeRecursively();
        QFile::remove(ini());
        QVERIFY(writeAll(ini(), "[General]\nRefresh=10\n"));
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        QVERIFY(settings);
        // The object is open on a good file by now. Only then is the name taken by the thing that
        // must be refused.
        QVERIFY(QFile::remove(ini()));
        QVERIFY(plant());
        settings->setValue(QStringLiteral("Refresh"), 300);
        settings->syncShared();
        // This run goes on with what it has.
        QCOMPARE(settings->value(QStringLiteral("Refresh")).toInt(), 300);
        // Closing is one more chance to write, so the planted thing is looked at after it.
        settings.reset();
        QVERIFY(unchanged());
        QCOMPARE(entries(m_folder), QStringList { "kelvo.ini" });
    }

    // A FIFO put in place while the program runs is replaced at the next write, not opened.
    void fifoSwappedInWhileRunning()
    {
        QVERIFY(writeAll(ini(), "[General]\nRefresh=10\n"));
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        QVERIFY(settings);
        // Made elsewhere and moved over the settings file, as a rename replaces the name in one
        // step. Both places lie under m_dir, since a rename does not cross file systems.
        const QString fifo = outside("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        QVERIFY(::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(ini()).constData())
            == 0);
        // Nothing can be taken from the FIFO, so the value 10 read before has to remain.
        settings->syncShared();
        QCOMPARE(settings->value(QStringLiteral("Refresh")).toInt(), 10);
        settings->setValue(QStringLiteral("Refresh"), 60);
        settings.reset();
        QVERIFY(QFileInfo(ini()).isFile());
        QCOMPARE(readAll(ini()), QByteArray("[General]\nRefresh=60\n"));
    }

    // A private copy taken by a cleaner never reaches the shared file as empty settings.
    void lostCopyEmptiesNothing()
    {
        const QByteArray text = "[General]\nRefresh=10\n";
        QVERIFY(writeAll(ini(), text));
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        QVERIFY(settings);
        // fileName() is the private copy the object works on and not kelvo.ini; its whole folder
        // goes before the first write.
        QVERIFY(QDir(QFileInfo(settings->fileName()).absolutePath()).removeRecursively());
        settings->setValue(QStringLiteral("Refresh"), 300);
        settings->syncShared();
        settings.reset();
        const QByteArray after = readAll(ini());
        // Two results are allowed: the old text, if the change could not be kept, or the complete
        // new one. An empty file or one without Refresh is not.
        QVERIFY2(after == text || after == "[General]\nRefresh=300\n", after.constData());
    }

    // A lock file under the shared name, held or kept fresh by someone else, is not waited for.
    void foreignLockIsNotWaitedFor()
    {
        // Taken under the shared name before the settings are opened and held to the end, so both
        // the open and the write have to manage without it.
        QLockFile held(ini() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY(writeAll(ini(), "[General]\nRefresh=10\n"));
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        QVERIFY(settings);
        settings->setValue(QStringLiteral("Refresh"), 300);
        settings->syncShared();
        settings.reset();
        QCOMPARE(readAll(ini()), QByteArray("[General]\nRefresh=300\n"));
        QVERIFY(held.isLocked());
    }

    // Two programs on one file see each other's writes, even one of the same size made within
    // the same second, and each write keeps the keys the other one wrote.
    void twoProgramsShareTheFile()
    {
        QVERIFY(writeAll(ini(), "[General]\nRefresh=10\n"));
        // Two objects in one process stand for two programs; they have nothing in common but the
        // file.
        std::unique_ptr<SharedSettings> first = SharedSettings::open(ini());
        std::unique_ptr<SharedSettings> second = SharedSettings::open(ini());
        QVERIFY(first && second);

        first->setValue(QStringLiteral("GUI/Style"), QStringLiteral("Modern"));
        // The order matters: the first has to put its change into the file before the second
        // looks.
        first->syncShared();
        second->syncShared();
        QCOMPARE(second->value(QStringLiteral("GUI/Style")).toString(), QStringLiteral("Modern"));

        // By hand, the same size as before.
        QByteArray text = readAll(ini());
        text.replace("Refresh=10", "Refresh=11");
        QVERIFY(writeAll(ini(), text));
        // The second now has a change of its own and has not yet seen the edit made by hand. Its
        // sync must bring both together: Refresh is 11 and Extra/key is there.
        second->setValue(QStringLiteral("Extra/key"), 1);
        second->syncShared();
        QCOMPARE(second->value(QStringLiteral("Refresh")).toInt(), 11);
        // The first then has to get the hand edit and the other's key, and still keep its own
        // style.
        first->syncShared();
        QCOMPARE(first->value(QStringLiteral("Refresh")).toInt(), 11);
        QCOMPARE(first->value(QStringLiteral("Extra/key")).toInt(), 1);
        QCOMPARE(first->value(QStringLiteral("GUI/Style")).toString(), QStringLiteral("Modern"));

        // Without changes of its own a program writes nothing, so it cannot undo another's.
        QVERIFY(QFile::remove(ini()));
        // Both have synchronised their changes, so closing them has nothing to write and must not
        // bring the removed file back.
        first.reset();
        second.reset();
        QVERIFY(!QFileInfo::exists(ini()));
    }

    // Every user's kelvo reads the file, whatever the writer's umask; the copy goes at the end.
    void publishedFileIsReadableByAllAndNothingStays()
    {
        // With this mask, new files and folders get no rights for group and others. It holds for
        // the whole process, so it is put back before the next check, which may leave the
        // function.
        const mode_t before = ::umask(077);
        std::unique_ptr<SharedSettings> settings = SharedSettings::open(ini());
        ::umask(before);
        QVERIFY(settings);
        const QString copyFolder = QFileInfo(settings->fileName()).absolutePath();
        QVERIFY(!copyFolder.startsWith(m_folder));
        // Others must not be able to put files into the folder that holds the private copy.
        QCOMPARE(QFile::permissions(copyFolder) & (QFile::WriteGroup | QFile::WriteOther),
            QFile::Permissions());
        settings->setValue(QStringLiteral("Refresh"), 60);
        ::umask(077);
        // The file in the data folder is published under the strict mask, under which a plain
        // create would let the owner alone read it.
        settings->syncShared();
        ::umask(before);
        const QFile::Permissions all = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QCOMPARE(QFile::permissions(ini()) & all, all);
        settings.reset();
        // Closing the object removes the private copy together with its folder.
        QVERIFY(!QFileInfo::exists(copyFolder));
        QCOMPARE(entries(m_folder), QStringList { "kelvo.ini" });
    }

    void ordinaryUser_data()
    {
        // "opens" tells whether a settings object may be had at all. A null "after" means that
        // kelvo.ini cannot be read afterwards, which is different from an empty file.
        QTest::addColumn<bool>("folderTakesNames");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QByteArray>("after"); // kelvo.ini after a write of Refresh=300
        const QByteArray before = "[General]\nRefresh=10\n";
        // The folder takes no new name, so a replacement file cannot be moved in, and the existing
        // file has to be written directly.
        QTest::newRow("closed folder, writable file: written in place")
            << false << "writable" << true << QByteArray("[General]\nRefresh=300\n");
        QTest::newRow("closed folder, link") << false << "link" << false << QByteArray();
        QTest::newRow("closed folder, no file") << false << "missing" << false << QByteArray();
        // The folder would allow putting a new file in place of this one, but a file the user may
        // not write is not opened for settings and keeps its text.
        QTest::newRow("open folder, read-only file") << true << "read-only" << false << before;
    }

    // What an ordinary user's program does where it may not make names or write the file.
    void ordinaryUser()
    {
        QFETCH(bool, folderTakesNames);
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        QFETCH(QByteArray, after);

        // The function runs in one of three ways. Root prepares the folder, starts a child as an
        // ordinary user and checks the result. The child finds the folder in its environment and
        // skips the preparation. Without root rights, one process does both parts.
        const QString childFolder = qEnvironmentVariable(kChildFolder);
        const QString folder = childFolder.isEmpty() ? m_folder : childFolder;
        const QString path = folder + QStringLiteral("/kelvo.ini");
        const QString user = makeOrdinaryUser();
        if (childFolder.isEmpty()) {
            // Root is not held back by file permissions, so the rows would prove nothing without a
            // second user.
            if (::geteuid() == 0 && user.isEmpty())
                QSKIP("root writes everywhere, and no ordinary user can be made (setpriv)");
            // Made by root, or by this user before it closes them to itself.
            QVERIFY(QFile::setPermissions(m_dir.path(),
                QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup));
            if (kind == QLatin1String("writable") || kind == QLatin1String("read-only")) {
                QVERIFY(writeAll(path, "[General]\nRefresh=10\n"));
                // These flags have one hexadecimal digit per class of user, unlike the octal mode:
                // 6 is read (4) plus write (2), here for all.
                QVERIFY(QFile::setPermissions(path,
                    kind == QLatin1String("writable")
                        ? QFile::Permissions(0x6666)
                        : QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            }
            if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(outside("nothing"), path));
            // Comes last, since in a closed folder the file or link could no longer be made. 7 is
            // read, write and enter; 5 leaves out write, so names can be neither added nor
            // removed.
            QVERIFY(QFile::setPermissions(folder,
                folderTakesNames ? QFile::Permissions(0x7777) : QFile::Permissions(0x5555)));
            if (::geteuid() == 0) {
                QProcessEnvironment add;
                add.insert(QLatin1String(kChildFolder), folder);
                // The name of the current data row is appended, so the child runs this one row and
                // not the whole table.
                const QByteArray failed = runAs(user,
                    QStringLiteral("ordinaryUser:") + QLatin1String(QTest::currentDataTag()), add);
                QVERIFY2(failed.isEmpty(), failed.constData());
                // Opened again before the parent looks at the result for itself; it must return
                // after that, because the part below is meant for a user without root rights.
                QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
                QCOMPARE(readAll(path), after.isNull() ? QByteArray("<unreadable>") : after);
                return;
            }
        }

        std::unique_ptr<SharedSettings> settings = SharedSettings::open(path);
        // A refusal shows as a null object, and the steps below then check that nothing was
        // changed.
        QCOMPARE(bool(settings), opens);
        if (settings) {
            settings->setValue(QStringLiteral("Refresh"), 300);
            settings.reset();
        }
        // The dangling link must still be a link: it was neither followed nor replaced.
        if (kind == QLatin1String("link"))
            QVERIFY(QFileInfo(path).isSymLink());
        else
            QCOMPARE(readAll(path), after.isNull() ? QByteArray("<unreadable>") : after);
        // Gives the rights back so that the folder can be cleared later. A child leaves this to
        // its parent.
        if (childFolder.isEmpty())
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
    }

    // Two ordinary users in a data folder opened as the installer opens it: each one's program
    // takes in and keeps what the other one's wrote.
    void twoUsersShareTheSettings()
    {
        // With a step set this is a child: it does its one step and returns. Its write reaches the
        // file when the settings object goes out of scope.
        const QString step = qEnvironmentVariable(kChildStep);
        if (!step.isEmpty()) {
            const QString path = qEnvironmentVariable(kChildFolder) + QStringLiteral("/kelvo.ini");
            std::unique_ptr<SharedSettings> settings = SharedSettings::open(path);
            QVERIFY(settings);
            if (step == QLatin1String("first")) {
                settings->setValue(QStringLiteral("GUI/Style"), QStringLiteral("Modern"));
            } else if (step == QLatin1String("second")) {
                QCOMPARE(settings->value(QStringLiteral("GUI/Style")).toString(),
                    QStringLiteral("Modern"));
                settings->setValue(QStringLiteral("Refresh"), 300);
            } else {
                // The third step runs as the first user again and has to find both values, so the
                // second user's write kept the first one's key.
                QCOMPARE(settings->value(QStringLiteral("GUI/Style")).toString(),
                    QStringLiteral("Modern"));
                QCOMPARE(settings->value(QStringLiteral("Refresh")).toInt(), 300);
            }
            return;
        }
        const QString first = makeOrdinaryUser();
        // A user with a name of its own, so that the two differ in their ids and neither owns the
        // other's files.
        const QString second = makeOrdinaryUser("kelvaro-other2");
        if (first.isEmpty() || second.isEmpty())
            QSKIP("needs root, setpriv and useradd for two ordinary users");
        QVERIFY(QFile::setPermissions(
            m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup));
        AclFolderAccess access;
        // Done before the first child runs, so the rights are in place when the settings file is
        // made.
        QVERIFY(access.grantAll(m_folder, true));
        QProcessEnvironment add;
        add.insert(QLatin1String(kChildFolder), m_folder);
        const char *const steps[] = { "first", "second", "third" };
        // The children run one after another, each waiting for the one before, since every later
        // step checks what the earlier ones wrote.
        for (const char *name : steps) {
            add.insert(QLatin1String(kChildStep), QLatin1String(name));
            // Compares pointers, which works because name is taken from the same array: the second
            // step goes to the second user, the first and third to the first.
            const QByteArray failed = runAs(
                name == steps[1] ? second : first, QStringLiteral("twoUsersShareTheSettings"), add);
            // Stops at the first step that fails and names it; the later ones would only fail in
            // its wake.
            QVERIFY2(failed.isEmpty(), (name + QByteArray(": ") + failed).constData());
        }
        QCOMPARE(entries(m_folder), QStringList { "kelvo.ini" });
    }
};

// The main function made here accepts a test function and data row on the command line, which
// runAs() relies on when it starts this program again.
QTEST_GUILESS_MAIN(TestSharedSettings)
#include "tst_sharedsettings.moc"
