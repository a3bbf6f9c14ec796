/*
 * Exercises readControlFile(), writeControlFile() and applySwitch() on a real folder, with a fake
 * power switch that records the schemes asked for. init() rebuilds the folder before each test and
 * data row, so each starts with an empty data folder, with schemes for Green and Red and none for
 * Blue and Orange. A test puts something under the control file's name, makes its call, then
 * compares the level, the bytes on disk, the folder's entries or the activated schemes. Levels
 * travel as numbers: 0 green, 1 blue, 2 orange, 3 red. Root ignores file permissions, so tests
 * that depend on them skip or use a child process.
 */
#include "controlfile.h"
#include "fakeplatform.h"
#include "kelvostate.h"
#include "startup.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as a marker text, so the tests can tell a missing file from
// an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

const QUuid kGreen(QStringLiteral("{11111111-0000-0000-0000-000000000000}"));
const QUuid kRed(QStringLiteral("{33333333-0000-0000-0000-000000000000}"));

} // namespace

class TestControlFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakePowerSwitch m_power;
    KelvoState m_state;

    // Worked out on each call, because one test moves dataFolder.
    QString path() const { return controlFilePath(m_state.dataFolder); }

    // The data folder holds nothing but what a test puts there.
    QStringList folderEntries() const
    {
        // Hidden and System widen the listing to dot files, pipes and dangling links, so a
        // forgotten temporary file or a planted pipe is counted too.
        return QDir(m_state.dataFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Clears whatever the last test or data row left, pipes and links included; mkpath() then
        // builds the folder again from the top.
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/data")));
        m_state.dataFolder = m_dir.path() + QStringLiteral("/data/");
        // Reset as well, because remove() takes Green's scheme away.
        m_state.profiles = {};
        m_state.profiles[Level::Green].guid = kGreen;
        m_state.profiles[Level::Red].guid = kRed;
        m_power.activated.clear();
    }

    // The rows spell out one rule: take the first line, at most 15 bytes of it, trim the blanks at
    // both ends, ignore case, and the rest must be exactly RED, ORANGE or BLUE. Anything else is
    // 0, the same as Green.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("level");

        QTest::newRow("RED") << QByteArray("RED") << 3;
        QTest::newRow("lower case") << QByteArray("red") << 3;
        QTest::newRow("ORANGE with blanks and newline") << QByteArray("  Orange \n") << 2;
        QTest::newRow("BLUE CRLF and more lines") << QByteArray("BLUE\r\nRED\r\n") << 1;
        QTest::newRow("orange CRLF") << QByteArray("orange\r\n") << 2;
        // Nine blanks and six letters make 15 bytes, just within the limit; the line break after
        // them does not count.
        QTest::newRow("15 bytes and CRLF") << QByteArray(9, ' ') + "ORANGE\r\n" << 2;
        // The first line is empty here, and the reader does not look further.
        QTest::newRow("only first line counts") << QByteArray("\nRED") << 0;
        QTest::newRow("tab around") << QByteArray("\tblue\t") << 1;
        QTest::newRow("RED HOT") << QByteArray("RED HOT") << 0;
        QTest::newRow("lone R") << QByteArray("R") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("GREEN") << QByteArray("GREEN") << 0;
        QTest::newRow("15 bytes") << QByteArray(9, ' ') + "ORANGE" << 2;
        // Ten blanks and six letters are 16 bytes, so the last E falls away and ORANG matches
        // nothing.
        QTest::newRow("16 bytes cut to ORANG") << QByteArray(10, ' ') + "ORANGE" << 0;
        QTest::newRow("huge first line") << QByteArray(1 << 20, 'x') + "\nRED" << 0;
        // The cut comes before the trim: the first 15 bytes are blanks and nothing is left.
        QTest::newRow("huge line of blanks then RED") << QByteArray(100, ' ') + "RED" << 0;
        // The length is given because the NUL would otherwise end the text at once.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfeRED", 6) << 0;
        QTest::newRow("NUL after RED") << QByteArray("RED\x00", 4) << 0;
        // The carriage returns fill the 15 bytes before RED is reached; they are not skipped ahead
        // of the count.
        QTest::newRow("carriage returns count as bytes") << QByteArray(20, '\r') + "RED" << 0;
        QTest::newRow("carriage return inside the word") << QByteArray("BL\rUE\r\n") << 0;
        QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfRED") << 0;
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, level);
        writeRaw(path(), content);
        QCOMPARE(int(readControlFile(m_state.dataFolder)), level);
        // Whatever it holds, reading never removes or changes it.
        QCOMPARE(readAll(path()), content);
    }

    void readOdd_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("level");

        QTest::newRow("missing") << "missing" << 0;
        QTest::newRow("folder") << "folder" << 0;
        QTest::newRow("pipe without writer") << "pipe" << 0;
        QTest::newRow("link to a pipe") << "link to pipe" << 0;
        QTest::newRow("pipe with RED waiting") << "pipe holding RED" << 0;
        QTest::newRow("link to a folder") << "link to folder" << 0;
        QTest::newRow("dangling link") << "dangling link" << 0;
        QTest::newRow("link to a file with RED") << "link to RED" << 3;
        QTest::newRow("unreadable file with RED") << "unreadable RED" << 0;
    }

    // Whatever stands under the control file's name, reading answers at once and leaves it.
    void readOdd()
    {
        QFETCH(QString, kind);
        QFETCH(int, level);
        // Outside the data folder, so that folderEntries() sees just the link and not what it
        // points to.
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QString pipe;
        // The kinds missing and dangling link match no branch: the first leaves the name free, the
        // second gets its link further down with nothing behind it.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path()));
        } else if (kind.startsWith(QLatin1String("pipe"))) {
            pipe = path();
        } else if (kind == QLatin1String("link to pipe")) {
            pipe = elsewhere;
        } else if (kind == QLatin1String("link to folder")) {
            QVERIFY(QDir().mkdir(elsewhere));
        } else if (kind == QLatin1String("link to RED")) {
            writeRaw(elsewhere, "RED");
        } else if (kind == QLatin1String("unreadable RED")) {
            writeRaw(path(), "RED");
            QVERIFY(QFile::setPermissions(path(), QFileDevice::WriteOwner));
            if (QFileInfo(path()).isReadable())
                QSKIP("running as root: an unreadable file is still readable");
        }
        if (!pipe.isEmpty())
            QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
        // Read and write at once: opening does not wait for the other end.
        const int holder = kind == QLatin1String("pipe holding RED")
            ? ::open(QFile::encodeName(pipe).constData(), O_RDWR | O_NONBLOCK)
            : -1;
        // Closes on early returns too, as a failing check leaves the function.
        const auto closeHolder = qScopeGuard([holder] {
            if (holder >= 0)
                ::close(holder);
        });
        if (kind == QLatin1String("pipe holding RED"))
            QCOMPARE(::write(holder, "RED", 3), ssize_t(3));
        if (kind.contains(QLatin1String("link")))
            QVERIFY(QFile::link(elsewhere, path()));
        const QStringList before = folderEntries();

        // The read runs on a thread of its own, so one that blocks fails here instead of
        // hanging the run; a writer opening the pipe then lets it go.
        std::promise<int> result;
        std::future<int> answer = result.get_future();
        std::thread reader(
            [&result, this] { result.set_value(int(readControlFile(m_state.dataFolder))); });
        const bool inTime = answer.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
        if (!inTime && !pipe.isEmpty()) {
            // A reader stuck in open() on a pipe waits for a writer. Opening the other end lets it
            // go on, closing it gives it end of file, and O_NONBLOCK keeps this thread from
            // getting stuck itself if no reader is there.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        // Joined before any check: a failed one would return, and destroying a std::thread that is
        // still joinable ends the program.
        reader.join();
        QVERIFY2(inTime, "reading the control file blocked");
        QCOMPARE(answer.get(), level);
        QCOMPARE(folderEntries(), before);
        // The three bytes must still be in the pipe, which shows that the reader took none of
        // them.
        if (holder >= 0) {
            char left[4] = {};
            QCOMPARE(::read(holder, left, sizeof left), ssize_t(3));
        }
    }

    // What anyone with write access to the shared folder may leave under the file's name.
    void readPlanted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("level");
        QTest::newRow("link to a file with RED") << "link to red" << 3;
        QTest::newRow("link to a FIFO") << "link to fifo" << 0;
        QTest::newRow("dangling link") << "dangling link" << 0;
        QTest::newRow("link to a folder") << "link to folder" << 0;
        QTest::newRow("100 MB without a line break, RED at the end") << "100 MB" << 0;
        QTest::newRow("unreadable file with RED") << "unreadable" << 0;
    }

    void readPlanted()
    {
        QFETCH(QString, kind);
        QFETCH(int, level);
        const QString other = m_dir.filePath(QStringLiteral("other"));
        const QByteArray otherName = QFile::encodeName(other);
        if (kind == QLatin1String("link to red"))
            writeRaw(other, "RED");
        if (kind == QLatin1String("link to fifo"))
            QCOMPARE(mkfifo(otherName.constData(), 0666), 0);
        if (kind == QLatin1String("link to folder"))
            QVERIFY(QDir().mkdir(other));
        if (kind.contains(QLatin1String("link")))
            QVERIFY(QFile::link(other, path()));
        if (kind == QLatin1String("100 MB")) {
            QFile file(path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sparse: a hundred megabytes of NUL bytes that cost no disk.
            QVERIFY(file.resize(100 * 1024 * 1024));
            // RED lands behind the NUL bytes, far past the 15 bytes that count.
            QVERIFY(file.seek(file.size()));
            QCOMPARE(file.write("RED"), qint64(3));
        }
        if (kind == QLatin1String("unreadable")) {
            writeRaw(path(), "RED");
            QVERIFY(QFile::setPermissions(path(), QFile::WriteOwner));
            // Tries a real open instead of looking at the permission bits, since root passes
            // those.
            if (QFile(path()).open(QIODevice::ReadOnly))
                QSKIP("this user reads any file");
        }
        QCOMPARE(int(readControlFile(m_state.dataFolder)), level);
    }

    void write_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("red") << 3 << true << QByteArray("RED");
        QTest::newRow("orange") << 2 << true << QByteArray("ORANGE");
        QTest::newRow("blue") << 1 << true << QByteArray("BLUE");
        // Green has no word in the file; it is stated by having no file, so writing it is refused
        // and the old content stays.
        QTest::newRow("green is no write") << 0 << false << QByteArray("previous content");
        // Just above Red, the highest level: a value outside the range is refused in the same way.
        QTest::newRow("four is no write") << 4 << false << QByteArray("previous content");
    }

    void write()
    {
        QFETCH(int, level);
        QFETCH(bool, written);
        QFETCH(QByteArray, content);
        writeRaw(path(), "previous content");
        QCOMPARE(writeControlFile(m_state.dataFolder, PlanLevel(level)), written);
        QCOMPARE(readAll(path()), content);
        // The one name in the folder shows that no helper file was left beside it.
        QCOMPARE(folderEntries(), QStringList { QStringLiteral("kelvo.ctl") });
    }

    void writeCreatesTheFile()
    {
        applySwitch(m_state, Level::Red, m_power);
        QCOMPARE(readAll(path()), QByteArray("RED"));
        QCOMPARE(int(readControlFile(m_state.dataFolder)), 3);
        QCOMPARE(m_power.activated, QList<QUuid> { kRed });
    }

    // A folder that refuses new names (read-only to this user) but holds a control file the user
    // may write: the file is written in place, as the user's own, never through a link.
    void writeWhereTheFolderRefusesNewNames_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("written");
        QTest::newRow("writable control file") << "file" << true;
        QTest::newRow("link to another file") << "link" << false;
        QTest::newRow("no control file") << "none" << false;
    }

    void writeWhereTheFolderRefusesNewNames()
    {
        QFETCH(QString, planted);
        QFETCH(bool, written);
        // Root passes every folder's permissions: the write then runs as nobody in a child.
        const bool asNobody = ::geteuid() == 0;
        const uid_t user = asNobody ? 65534 : ::geteuid();
        const QString victim = m_dir.filePath(QStringLiteral("victim"));
        writeRaw(victim, "precious");
        if (planted == QLatin1String("file")) {
            writeRaw(path(), "BLUE");
            // Mode and owner are checked again at the end: a file replaced by a new one could come
            // out with others.
            QCOMPARE(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
            QCOMPARE(::chown(QFile::encodeName(path()).constData(), user, gid_t(-1)), 0);
        } else if (planted == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, path()));
        }
        const QByteArray folder = QFile::encodeName(m_state.dataFolder);
        // 0555 lets the user list and enter the folder but not create, rename or delete names in
        // it.
        QCOMPARE(::chmod(folder.constData(), 0555), 0);
        // The folder above must let nobody through, or the child could not reach the file at all.
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        // Without write permission back, init() could not clear the folder for the next test.
        const auto restore = qScopeGuard([&folder] { ::chmod(folder.constData(), 0755); });

        bool ok = false;
        if (asNobody) {
            // A child, because giving up root with setuid() cannot be undone and the later tests
            // run in this process.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // _exit() ends the child at once, without exit handlers and without writing the
            // parent's buffered output a second time. Its code carries the answer: 0 written, 1
            // not written, 2 could not become nobody.
            if (child == 0) {
                // Group first: after setuid() the child no longer has the right to change it.
                if (::setgid(65534) != 0 || ::setuid(user) != 0)
                    ::_exit(2);
                ::_exit(writeControlFile(m_state.dataFolder, Level::Red) ? 0 : 1);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) != 2);
            ok = WEXITSTATUS(status) == 0;
        } else {
            ok = writeControlFile(m_state.dataFolder, Level::Red);
        }

        QCOMPARE(ok, written);
        QCOMPARE(readAll(victim), QByteArray("precious"));
        if (planted == QLatin1String("file")) {
            QCOMPARE(readAll(path()), QByteArray("RED"));
            struct stat info;
            QCOMPARE(::stat(QFile::encodeName(path()).constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), 0640);
            QCOMPARE(info.st_uid, user);
        } else if (planted == QLatin1String("link")) {
            // With no new names allowed, the link cannot be replaced, so the write must fail and
            // leave it standing.
            QCOMPARE(QFileInfo(path()).symLinkTarget(), victim);
        } else {
            QVERIFY(!QFileInfo::exists(path()));
        }
        // Nothing was left behind under a new name.
        QCOMPARE(folderEntries().size(), planted == QLatin1String("none") ? 0 : 1);
    }

    void writeLeavesAReadOnlyFileAlone()
    {
        writeRaw(path(), "BLUE");
        QVERIFY(
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (QFileInfo(path()).isWritable())
            QSKIP("running as root: a read-only file is still writable");
        // The file comes first in a switch: if it cannot be changed, no scheme is activated.
        applySwitch(m_state, Level::Red, m_power);
        QCOMPARE(readAll(path()), QByteArray("BLUE"));
        QVERIFY(m_power.activated.isEmpty());
    }

    void writeWithoutFolderChangesNothing()
    {
        m_state.dataFolder = m_dir.path() + QStringLiteral("/missing/");
        QVERIFY(!writeControlFile(m_state.dataFolder, Level::Red));
        applySwitch(m_state, Level::Red, m_power);
        QVERIFY(!QFileInfo::exists(path()));
        QVERIFY(m_power.activated.isEmpty());
    }

    void writeReplacesAPlantedLink()
    {
        const QString victim = m_dir.filePath(QStringLiteral("victim"));
        writeRaw(victim, "precious");
        // Here the folder takes new names, so the link itself is replaced by a plain file and its
        // target is not followed.
        QVERIFY(QFile::link(victim, path()));
        applySwitch(m_state, Level::Red, m_power);
        QCOMPARE(readAll(victim), QByteArray("precious"));
        const QFileInfo written(path());
        QVERIFY(!written.isSymLink());
        QCOMPARE(readAll(path()), QByteArray("RED"));
        QCOMPARE(m_power.activated, QList<QUuid> { kRed });
    }

    void writeReplacesADanglingLink()
    {
        const QString target = m_dir.filePath(QStringLiteral("created-elsewhere"));
        QVERIFY(QFile::link(target, path()));
        applySwitch(m_state, Level::Red, m_power);
        // A write through the link would have created the target.
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo(path()).isSymLink());
        QCOMPARE(readAll(path()), QByteArray("RED"));
    }

    // What a switch reports, with what it leaves behind.
    void outcome_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("before"); // "none", "read-only", "folder" or the content
        QTest::addColumn<long>("powerResult");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QByteArray>("after"); // null: no file
        QTest::addColumn<bool>("activated");
        const int done = int(SwitchOutcome::Done);
        const int unchanged = int(SwitchOutcome::ControlFileUnchanged);
        const int notActivated = int(SwitchOutcome::SchemeNotActivated);
        QTest::newRow("red") << 3 << "BLUE" << 0L << done << QByteArray("RED") << true;
        // Orange has no scheme in init(), so writing the file is the whole switch and counts as
        // Done.
        QTest::newRow("orange has no scheme")
            << 2 << "none" << 0L << done << QByteArray("ORANGE") << false;
        // The fake notes the request even when it answers with an error, so activated is true
        // here; the file already says RED and is not taken back.
        QTest::newRow("red, power refuses")
            << 3 << "none" << 5L << notActivated << QByteArray("RED") << true;
        QTest::newRow("green, power refuses")
            << 0 << "RED" << 5L << notActivated << QByteArray() << true;
        QTest::newRow("red over a read-only file")
            << 3 << "read-only" << 0L << unchanged << QByteArray("BLUE") << false;
        QTest::newRow("green over a read-only file")
            << 0 << "read-only" << 0L << unchanged << QByteArray("BLUE") << false;
        QTest::newRow("red, a folder in its place")
            << 3 << "folder" << 0L << unchanged << QByteArray() << false;
        QTest::newRow("green, a folder in its place")
            << 0 << "folder" << 0L << unchanged << QByteArray() << false;
    }

    void outcome()
    {
        QFETCH(int, level);
        QFETCH(QString, before);
        QFETCH(long, powerResult);
        QFETCH(QByteArray, after);
        QFETCH(bool, activated);
        if (before == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path()));
        } else if (before == QLatin1String("read-only")) {
            writeRaw(path(), "BLUE");
            QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadOther));
            if (QFileInfo(path()).isWritable())
                QSKIP("running as root: a read-only file is still writable");
        } else if (before != QLatin1String("none")) {
            writeRaw(path(), before.toLatin1());
        }
        // Not reset by init(); the last row leaves 0 behind, so remove() runs with a power switch
        // that does not refuse.
        m_power.result = powerResult;

        // QTEST compares with the outcome column of the current row, which is why that one is not
        // fetched above.
        QTEST(int(applySwitch(m_state, PlanLevel(level), m_power)), "outcome");
        // The folder is checked first, as its rows carry a null content that would otherwise mean
        // no file.
        if (before == QLatin1String("folder"))
            QVERIFY(QFileInfo(path()).isDir());
        else if (after.isNull())
            QVERIFY(!QFileInfo::exists(path()));
        else
            QCOMPARE(readAll(path()), after);
        QCOMPARE(!m_power.activated.isEmpty(), activated);
    }

    void remove_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("greenHasScheme");
        QTest::newRow("present") << true << true;
        QTest::newRow("absent") << false << true;
        QTest::newRow("green without scheme") << true << false;
    }

    void remove()
    {
        QFETCH(bool, present);
        QFETCH(bool, greenHasScheme);
        if (present)
            writeRaw(path(), "RED");
        // Without a scheme, Green still means removing the file; just the activation drops out.
        if (!greenHasScheme)
            m_state.profiles[Level::Green].guid = QUuid();
        applySwitch(m_state, Level::Green, m_power);
        QVERIFY(!QFileInfo::exists(path()));
        QCOMPARE(m_power.activated, greenHasScheme ? QList<QUuid> { kGreen } : QList<QUuid> {});
    }
};

QTEST_GUILESS_MAIN(TestControlFile)
#include "tst_controlfile.moc"
