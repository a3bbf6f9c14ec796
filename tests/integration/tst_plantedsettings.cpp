// The built kelvo, windowed on the offscreen platform, against what another local user can
// plant under the settings file's name in the shared data folder. Where the runner is root,
// kelvo runs as an ordinary user made for the test (setpriv), whose private file is the target.
// Each start must end on SIGTERM or by itself, stay small, and change nothing outside the data
// folder.

#include "seconduser.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const char *const kDataBelowRoot = "var/lib/Ostrafen Engineering/kelvo/";
#ifdef KELVARO_SANITIZED
// The sanitizers' shadow memory and quarantine dwarf the program's own; a file read whole would
// still show far above this.
const qint64 kPeakBytes = qint64(512) << 20;
#else
const qint64 kPeakBytes = qint64(64) << 20;
#endif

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

// Every name below folder except the folders in skip and what they hold, with its size, time
// and short content: what a write anywhere would change.
QStringList treeOf(const QString &folder, const QStringList &skip)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (std::any_of(skip.begin(), skip.end(), [&](const QString &own) {
                return path == own || path.startsWith(own + QLatin1Char('/'));
            }))
            continue;
        const QFileInfo info(path);
        QString line = path + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
            + QString::number(info.lastModified().toMSecsSinceEpoch());
        if (info.isSymLink())
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile() && info.size() < 4096)
            line += QLatin1Char(' ') + QString::fromLatin1(readAll(path).toHex());
        tree << line;
    }
    tree.sort();
    return tree;
}

bool hasSocket(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        struct stat info;
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info) == 0
            && S_ISSOCK(info.st_mode))
            return true;
    }
    return false;
}

// The largest resident size of any child this process has waited for so far.
qint64 childrenPeakBytes()
{
    struct rusage usage;
    return ::getrusage(RUSAGE_CHILDREN, &usage) == 0 ? qint64(usage.ru_maxrss) * 1024 : -1;
}

} // namespace

class TestPlantedSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void planted_data();
    void planted();

private:
    QString dataDir() const { return m_root->path() + QLatin1Char('/') + kDataBelowRoot; }
    QString ini() const { return dataDir() + QLatin1String("kelvo.ini"); }
    QString home() const { return m_root->path() + QLatin1String("/home"); }
    // The data folder, and the user's runtime and temporary folders that kelvo may use.
    QStringList ownFolders() const
    {
        return { QDir::cleanPath(dataDir()), home() + QLatin1String("/run"),
            home() + QLatin1String("/tmp") };
    }
    bool ownToUser(const QString &path) const
    {
        return m_uid < 0 || ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
    }

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_setpriv;
    int m_uid = -1; // the ordinary user kelvo runs as; -1: as this process
    int m_gid = -1;
};

void TestPlantedSettings::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(KELVO_BINARY)).isExecutable(), KELVO_BINARY);
    if (::geteuid() != 0) {
        qWarning("not root: kelvo runs as this user, whose own file stands for another user's");
        return;
    }
    m_setpriv = SecondUser::setpriv();
    if (m_setpriv.isEmpty())
        QSKIP("root without setpriv cannot run kelvo as an ordinary user");
    m_uid = SecondUser::uid();
    m_gid = SecondUser::gid();
    QVERIFY(m_uid > 0 && m_gid > 0);
}

void TestPlantedSettings::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(QFile::setPermissions(m_root->path(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
            | QFile::ExeOther));
    QVERIFY(QDir().mkpath(dataDir()));
    // Open to every user, as the installer leaves it.
    QVERIFY(QFile::setPermissions(dataDir(), QFile::Permissions(0x7777)));
    for (const char *folder : { "/home", "/home/run", "/home/tmp" }) {
        const QString path = m_root->path() + QLatin1String(folder);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(ownToUser(path));
    }
}

void TestPlantedSettings::planted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("runs"); // else it ends at once with 255, its settings unwritable
    QTest::newRow("nothing") << "nothing" << true;
    QTest::newRow("link to the user's private file") << "link" << true;
    QTest::newRow("dangling link") << "dangling" << true;
    QTest::newRow("FIFO") << "fifo" << true;
    QTest::newRow("device") << "device" << true;
    QTest::newRow("foreign lock held") << "lock" << true;
    QTest::newRow("FIFO swapped in while running") << "fifo later" << true;
    QTest::newRow("1 GiB sparse file") << "huge" << false;
    QTest::newRow("folder") << "folder" << false;
}

void TestPlantedSettings::planted()
{
    QFETCH(QString, kind);
    QFETCH(bool, runs);

    // The user's own file outside the data folder, private to the user.
    const QString privateFile = home() + QLatin1String("/private.txt");
    const QByteArray secret = "mine alone\n";
    QVERIFY(writeAll(privateFile, secret));
    QVERIFY(QFile::setPermissions(privateFile, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(ownToUser(privateFile));
    const QString nowhere = home() + QLatin1String("/created-by-kelvo");

    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(privateFile, ini()));
    if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(nowhere, ini()));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(ini()).constData(), 0666), 0);
    if (kind == QLatin1String("device")
        && ::mknod(QFile::encodeName(ini()).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("no right to make a device");
    if (kind == QLatin1String("huge")) {
        QFile file(ini());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30));
    }
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(ini()));
    // A lock under the settings file's name that its holder never gives up.
    QLockFile lock(ini() + QLatin1String(".lock"));
    if (kind == QLatin1String("lock"))
        QVERIFY(lock.tryLock(0));
    const QStringList outsideBefore = treeOf(m_root->path(), ownFolders());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVARO_ROOT"), m_root->path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home() + QLatin1String("/run"));
    env.insert(QStringLiteral("TMPDIR"), home() + QLatin1String("/tmp"));
    // No power service and no session bus: kelvo copes without them.
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
        QStringLiteral("unix:path=") + home() + QLatin1String("/no-bus"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    QProcess kelvo;
    kelvo.setProcessEnvironment(env);
    kelvo.setProcessChannelMode(QProcess::MergedChannels);
    if (m_uid >= 0)
        kelvo.start(m_setpriv,
            { QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_gid),
                QStringLiteral("--clear-groups"), QStringLiteral(KELVO_BINARY) });
    else
        kelvo.start(QStringLiteral(KELVO_BINARY), QStringList());
    QVERIFY(kelvo.waitForStarted());
    const auto stop = qScopeGuard([&] {
        if (kelvo.state() != QProcess::NotRunning) {
            kelvo.kill();
            kelvo.waitForFinished();
        }
    });

    if (runs) {
        // Running once its single-instance socket listens, which comes after the settings.
        QElapsedTimer started;
        started.start();
        while (!hasSocket(home() + QLatin1String("/run")) && kelvo.state() == QProcess::Running
            && started.elapsed() < 30000)
            QThread::msleep(50);
        QVERIFY2(kelvo.state() == QProcess::Running, kelvo.readAll().constData());
        QVERIFY2(hasSocket(home() + QLatin1String("/run")), "kelvo never came up");
        if (kind == QLatin1String("fifo later")) {
            const QString fifo = dataDir() + QLatin1String("swap");
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
            QVERIFY(
                ::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(ini()).constData())
                == 0);
        }
        QElapsedTimer ending;
        ending.start();
        QVERIFY(::kill(pid_t(kelvo.processId()), SIGTERM) == 0);
        QVERIFY2(kelvo.waitForFinished(2000), "no end within 2 s of SIGTERM");
        QVERIFY(ending.elapsed() <= 2000);
        QCOMPARE(kelvo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(kelvo.exitCode() == 0, kelvo.readAll().constData());
    } else {
        QVERIFY2(kelvo.waitForFinished(30000), "kelvo neither ran nor ended");
        QCOMPARE(kelvo.exitCode(), 255);
    }
    QVERIFY2(childrenPeakBytes() < kPeakBytes,
        qPrintable(QStringLiteral("peak %1 bytes").arg(childrenPeakBytes())));

    // Nothing outside the data folder changed, no file was made behind a link, the private
    // copy is gone.
    QCOMPARE(readAll(privateFile), secret);
    QVERIFY(!QFileInfo::exists(nowhere));
    QCOMPARE(treeOf(m_root->path(), ownFolders()), outsideBefore);
    for (const char *own : { "/run", "/tmp" })
        QCOMPARE(QDir(home() + QLatin1String(own))
                     .entryList({ QStringLiteral("kelvaro-settings-*") },
                         QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
    if (kind == QLatin1String("lock"))
        QVERIFY(lock.isLocked());

    const QFileInfo settings(ini());
    struct stat planted;
    if (kind == QLatin1String("fifo later")
        && ::lstat(QFile::encodeName(ini()).constData(), &planted) == 0
        && S_ISFIFO(planted.st_mode)) {
        // SIGTERM saves nothing: a FIFO that came after the last write stays, unopened.
    } else if (runs) {
        // Whatever stood under the name, it is now the settings this user's kelvo wrote.
        QVERIFY(settings.isFile() && !settings.isSymLink());
        QVERIFY(readAll(ini()).contains("[Profiles]"));
    } else if (kind == QLatin1String("huge")) {
        QCOMPARE(settings.size(), qint64(1) << 30);
    } else {
        QVERIFY(settings.isDir());
    }
}

QTEST_GUILESS_MAIN(TestPlantedSettings)
#include "tst_plantedsettings.moc"
