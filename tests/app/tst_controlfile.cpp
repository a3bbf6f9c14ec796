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
#include <thread>
#include <unistd.h>

namespace {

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

    QString path() const { return controlFilePath(m_state.dataFolder); }

    // The data folder holds nothing but what a test puts there.
    QStringList folderEntries() const
    {
        return QDir(m_state.dataFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/data")));
        m_state.dataFolder = m_dir.path() + QStringLiteral("/data/");
        m_state.profiles = {};
        m_state.profiles[Level::Green].guid = kGreen;
        m_state.profiles[Level::Red].guid = kRed;
        m_power.activated.clear();
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("level");

        QTest::newRow("RED") << QByteArray("RED") << 3;
        QTest::newRow("lower case") << QByteArray("red") << 3;
        QTest::newRow("ORANGE with blanks and newline") << QByteArray("  Orange \n") << 2;
        QTest::newRow("BLUE CRLF and more lines") << QByteArray("BLUE\r\nRED\r\n") << 1;
        QTest::newRow("orange CRLF") << QByteArray("orange\r\n") << 2;
        QTest::newRow("15 bytes and CRLF") << QByteArray(9, ' ') + "ORANGE\r\n" << 2;
        QTest::newRow("only first line counts") << QByteArray("\nRED") << 0;
        QTest::newRow("tab around") << QByteArray("\tblue\t") << 1;
        QTest::newRow("RED HOT") << QByteArray("RED HOT") << 0;
        QTest::newRow("lone R") << QByteArray("R") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("GREEN") << QByteArray("GREEN") << 0;
        QTest::newRow("15 bytes") << QByteArray(9, ' ') + "ORANGE" << 2;
        QTest::newRow("16 bytes cut to ORANG") << QByteArray(10, ' ') + "ORANGE" << 0;
        QTest::newRow("huge first line") << QByteArray(1 << 20, 'x') + "\nRED" << 0;
        QTest::newRow("huge line of blanks then RED") << QByteArray(100, ' ') + "RED" << 0;
        QTest::newRow("binary") << QByteArray("\x00\xff\xfeRED", 6) << 0;
        QTest::newRow("NUL after RED") << QByteArray("RED\x00", 4) << 0;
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
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QString pipe;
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
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        reader.join();
        QVERIFY2(inTime, "reading the control file blocked");
        QCOMPARE(answer.get(), level);
        QCOMPARE(folderEntries(), before);
        if (holder >= 0) {
            char left[4] = {};
            QCOMPARE(::read(holder, left, sizeof left), ssize_t(3));
        }
    }

    void write_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("red") << 3 << true << QByteArray("RED");
        QTest::newRow("orange") << 2 << true << QByteArray("ORANGE");
        QTest::newRow("blue") << 1 << true << QByteArray("BLUE");
        QTest::newRow("green is no write") << 0 << false << QByteArray("previous content");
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
        QCOMPARE(folderEntries(), QStringList { QStringLiteral("kelvo.ctl") });
    }

    void writeCreatesTheFile()
    {
        applySwitch(m_state, Level::Red, m_power);
        QCOMPARE(readAll(path()), QByteArray("RED"));
        QCOMPARE(int(readControlFile(m_state.dataFolder)), 3);
        QCOMPARE(m_power.activated, QList<QUuid> { kRed });
    }

    void writeLeavesAReadOnlyFileAlone()
    {
        writeRaw(path(), "BLUE");
        QVERIFY(
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (QFileInfo(path()).isWritable())
            QSKIP("running as root: a read-only file is still writable");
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
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo(path()).isSymLink());
        QCOMPARE(readAll(path()), QByteArray("RED"));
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
        if (!greenHasScheme)
            m_state.profiles[Level::Green].guid = QUuid();
        applySwitch(m_state, Level::Green, m_power);
        QVERIFY(!QFileInfo::exists(path()));
        QCOMPARE(m_power.activated, greenHasScheme ? QList<QUuid> { kGreen } : QList<QUuid> {});
    }
};

QTEST_GUILESS_MAIN(TestControlFile)
#include "tst_controlfile.moc"
