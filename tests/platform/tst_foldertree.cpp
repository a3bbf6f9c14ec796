#include "posixfoldertree.h"
#include "seconduser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool exists(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

int modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// What another user does in the shared folder: as the real second user where the runner is
// root, else as this user (the walk must hold either way).
int attack(const QString &command)
{
    if (SecondUser::skipReason().isEmpty())
        return SecondUser::run(command);
    return QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), command });
}

QString quoted(const QString &path) { return u'\'' + path + u'\''; }

} // namespace

// Deleting, making and renaming folders where another user plants links or swaps folders.
class TestFolderTree : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_base;
    QString m_root; // the trusted root, with a final '/'
    QString m_data; // a folder every user may write, as the data folder
    QString m_victim; // root's folder outside the tree

    QString at(const QString &relative) const { return m_root + relative; }

    void checkVictim() const
    {
        QCOMPARE(readFile(m_victim + QLatin1String("/passwd")), QByteArray("root:x:0:0"));
        QCOMPARE(readFile(m_victim + QLatin1String("/shadow")), QByteArray("root:secret"));
        QCOMPARE(readFile(m_victim + QLatin1String("/conf.d/a.conf")), QByteArray("kept"));
    }

private Q_SLOTS:
    void init()
    {
        m_base = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kelvaro-tree-XXXXXX"));
        QVERIFY(m_base->isValid());
        // The second user must reach the data folder.
        QVERIFY(::chmod(QFile::encodeName(m_base->path()).constData(), 0755) == 0);
        m_root = m_base->path() + QLatin1String("/root/");
        m_data = m_root + QLatin1String("var/lib/data");
        m_victim = m_base->path() + QLatin1String("/victim");
        QVERIFY(QDir().mkpath(m_data) && QDir().mkpath(m_victim + QLatin1String("/conf.d")));
        QVERIFY(::chmod(QFile::encodeName(m_root).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_root + QLatin1String("var")).constData(), 0755) == 0);
        QVERIFY(
            ::chmod(QFile::encodeName(m_root + QLatin1String("var/lib")).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_data).constData(), 0777) == 0);
        QVERIFY(writeFile(m_victim + QLatin1String("/passwd"), "root:x:0:0"));
        QVERIFY(writeFile(m_victim + QLatin1String("/shadow"), "root:secret"));
        QVERIFY(writeFile(m_victim + QLatin1String("/conf.d/a.conf"), "kept"));
    }

    // The attack, won every time: once the walk has deleted its first file in d,
    // d is renamed away and a link to root's folder put in its place.
    void folderSwappedDuringTheWalk()
    {
        // d holds the victim's names too: a walk that went by path after the swap would
        // delete the victim's files.
        const QString d = m_data + QLatin1String("/d");
        QCOMPARE(attack(QStringLiteral("mkdir %1 %1/conf.d && for i in $(seq 1 200); do echo x > "
                                       "%1/f$i; done && echo x > %1/passwd && echo x > %1/shadow "
                                       "&& echo x > %1/conf.d/a.conf")
                            .arg(quoted(d))),
            0);
        PosixFolderTree tree(m_root);
        int swapped = -1;
        tree.setAfterFirstRemoval([&] {
            swapped = attack(
                QStringLiteral("mv %1 %1.moved && ln -s %2 %1").arg(quoted(d), quoted(m_victim)));
        });
        QVERIFY(tree.remove(m_data));
        QCOMPARE(swapped, 0);
        checkVictim();
        // The walk emptied the folder it had opened, wherever it went, and took the link.
        QVERIFY(!exists(m_data));
        QVERIFY(QFileInfo(m_root + QLatin1String("var/lib")).isDir());
    }

    void linksAtEveryDepth_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("toFile");
        QTest::newRow("the path itself") << QString() << false;
        QTest::newRow("first level") << QStringLiteral("/l") << false;
        QTest::newRow("third level") << QStringLiteral("/a/b/l") << false;
        QTest::newRow("to a file") << QStringLiteral("/a/l") << true;
        QTest::newRow("dangling") << QStringLiteral("/a/b/l") << true;
    }

    void linksAtEveryDepth()
    {
        QFETCH(QString, link);
        QFETCH(bool, toFile);
        const QString target = m_victim
            + (toFile ? QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("dangling")
                        ? QStringLiteral("/gone")
                        : QStringLiteral("/shadow")
                      : QString());
        QVERIFY(QDir().mkpath(m_data + QLatin1String("/a/b")));
        QVERIFY(writeFile(m_data + QLatin1String("/a/b/file"), "x"));
        QString linkPath = m_data + link;
        if (link.isEmpty()) {
            QVERIFY(PosixFolderTree(m_root).remove(m_data));
            QVERIFY(QFile::link(target, linkPath));
        } else {
            QVERIFY(QFile::link(target, linkPath));
        }

        QVERIFY(PosixFolderTree(m_root).remove(m_data));
        QVERIFY(!exists(m_data));
        QVERIFY(!exists(m_victim + QLatin1String("/gone")));
        checkVictim();
    }

    // A link or another user's folder below the root: nothing is made, deleted or renamed
    // behind it.
    void refusedParents_data()
    {
        QTest::addColumn<bool>("foreign"); // else a link
        QTest::newRow("link") << false;
        QTest::newRow("folder of another user") << true;
    }

    void refusedParents()
    {
        QFETCH(bool, foreign);
        const QString maker = at(QStringLiteral("usr/share/apps/Maker"));
        QString behind;
        if (foreign) {
            const QString reason = SecondUser::skipReason();
            if (!reason.isEmpty())
                QSKIP(qPrintable(reason));
            QVERIFY(QDir().mkpath(maker));
            QVERIFY(::chown(QFile::encodeName(maker).constData(), uid_t(SecondUser::uid()),
                        gid_t(SecondUser::gid()))
                == 0);
            behind = maker;
        } else {
            QVERIFY(QDir().mkpath(at(QStringLiteral("usr/share/apps"))));
            QVERIFY(QFile::link(m_victim, maker));
            behind = m_victim;
        }
        QVERIFY(writeFile(behind + QLatin1String("/entry"), "kept"));
        QVERIFY(QDir().mkpath(behind + QLatin1String("/old")));

        const PosixFolderTree tree(m_root);
        QVERIFY(!tree.makeFolders(maker + QLatin1String("/Product"), 0755));
        QVERIFY(!exists(behind + QLatin1String("/Product")));
        QVERIFY(!tree.remove(maker + QLatin1String("/entry")));
        QCOMPARE(readFile(behind + QLatin1String("/entry")), QByteArray("kept"));
        QVERIFY(!tree.removeEmptyFolder(maker + QLatin1String("/old")));
        QVERIFY(!tree.rename(maker + QLatin1String("/old"), maker + QLatin1String("/new")));
        QVERIFY(QDir().mkpath(behind + QLatin1String("/other")));
        QVERIFY(!tree.exchange(maker + QLatin1String("/old"), maker + QLatin1String("/other")));
        QVERIFY(QFileInfo(behind + QLatin1String("/old")).isDir());
        QVERIFY(!tree.isSafeFolder(maker));
        if (!foreign)
            checkVictim();

        // The link itself, or the foreign folder as a whole, may still go.
        QVERIFY(tree.remove(maker));
        QVERIFY(!exists(maker));
        if (!foreign)
            checkVictim();
    }

    // The administrator's root is trusted as named, a link included.
    void rootMayBeALink()
    {
        const QString real = m_base->path() + QLatin1String("/real");
        const QString named = m_base->path() + QLatin1String("/named");
        QVERIFY(QDir().mkdir(real) && QFile::link(real, named));
        const PosixFolderTree tree(named);
        QVERIFY(tree.makeFolders(named + QLatin1String("/opt/x"), 0755));
        QVERIFY(QFileInfo(real + QLatin1String("/opt/x")).isDir());
        QVERIFY(tree.remove(named + QLatin1String("/opt")));
        QVERIFY(!exists(real + QLatin1String("/opt")));
    }

    // Whatever the caller's umask, new folders get the mode asked for; old ones keep theirs.
    void modesIgnoreTheUmask()
    {
        QVERIFY(::chmod(QFile::encodeName(at(QStringLiteral("var"))).constData(), 0750) == 0);
        const mode_t old = ::umask(0);
        const bool made
            = PosixFolderTree(m_root).makeFolders(at(QStringLiteral("var/opt/a/b")), 0755);
        ::umask(old);
        QVERIFY(made);
        QCOMPARE(modeOf(at(QStringLiteral("var/opt"))), 0755);
        QCOMPARE(modeOf(at(QStringLiteral("var/opt/a/b"))), 0755);
        QCOMPARE(modeOf(at(QStringLiteral("var"))), 0750);
    }

    void renameNeverReplaces()
    {
        const PosixFolderTree tree(m_root);
        QVERIFY(QDir().mkpath(at(QStringLiteral("opt/kelvo"))));
        QVERIFY(writeFile(at(QStringLiteral("opt/kelvo/setup")), "new"));
        QVERIFY(QFile::link(m_victim, at(QStringLiteral("opt/kelvo.backup"))));
        QVERIFY(
            !tree.rename(at(QStringLiteral("opt/kelvo")), at(QStringLiteral("opt/kelvo.backup"))));
        QVERIFY(QFileInfo(at(QStringLiteral("opt/kelvo.backup"))).isSymLink());
        checkVictim();
        QVERIFY(tree.remove(at(QStringLiteral("opt/kelvo.backup"))));
        QVERIFY(
            tree.rename(at(QStringLiteral("opt/kelvo")), at(QStringLiteral("opt/kelvo.backup"))));
        QCOMPARE(readFile(at(QStringLiteral("opt/kelvo.backup/setup"))), QByteArray("new"));
        // Only within one folder.
        QVERIFY(!tree.rename(at(QStringLiteral("opt/kelvo.backup")), at(QStringLiteral("kelvo"))));
    }

    // Two folders trade names in one step; a link or a file in either place, or folders in
    // different parents, and nothing moves.
    void exchangeSwapsFoldersOnly()
    {
        const PosixFolderTree tree(m_root);
        const QString kelvo = at(QStringLiteral("opt/kelvo"));
        const QString staged = at(QStringLiteral("opt/kelvo.new"));
        QVERIFY(QDir().mkpath(kelvo) && QDir().mkpath(staged));
        QVERIFY(writeFile(kelvo + QLatin1String("/kelvo"), "old"));
        QVERIFY(writeFile(staged + QLatin1String("/kelvo"), "new"));
        QVERIFY(tree.exchange(staged, kelvo));
        QCOMPARE(readFile(kelvo + QLatin1String("/kelvo")), QByteArray("new"));
        QCOMPARE(readFile(staged + QLatin1String("/kelvo")), QByteArray("old"));

        QVERIFY(tree.remove(staged));
        QVERIFY(QFile::link(m_victim, staged));
        QVERIFY(!tree.exchange(staged, kelvo));
        QVERIFY(!tree.exchange(kelvo, staged));
        QVERIFY(QFileInfo(staged).isSymLink());
        QCOMPARE(readFile(kelvo + QLatin1String("/kelvo")), QByteArray("new"));
        checkVictim();

        QVERIFY(tree.remove(staged));
        QVERIFY(writeFile(staged, "file"));
        QVERIFY(!tree.exchange(kelvo, staged));
        QVERIFY(!tree.exchange(kelvo, at(QStringLiteral("opt/missing"))));
        QVERIFY(QDir().mkpath(at(QStringLiteral("srv/kelvo"))));
        QVERIFY(!tree.exchange(kelvo, at(QStringLiteral("srv/kelvo"))));
        QCOMPARE(readFile(kelvo + QLatin1String("/kelvo")), QByteArray("new"));
    }
};

QTEST_GUILESS_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
