/*
 * Checks AclFolderAccess::grantAll against real folders by setting and reading their access lists
 * through libacl and comparing them as text. Most tests work below one shared temporary folder and
 * look at lists and permission bits. The last one starts shells under two other user IDs to prove
 * the effect, and is skipped without root.
 */
#include "aclfolderaccess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <unistd.h>

namespace {

// The list in the short text form getfacl prints ("user::rwx,user:4242:r--,…"), sorted by libacl.
QString aclText(const QString &path, acl_type_t type)
{
    acl_t acl = acl_get_file(QFile::encodeName(path).constData(), type);
    if (!acl)
        return QStringLiteral("<none>");
    // Numeric IDs keep the text the same whether or not the system has an account 4242. The text
    // and the list are separate libacl allocations, so each is freed.
    char *text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    const QString out = QString::fromLatin1(text);
    acl_free(text);
    acl_free(acl);
    return out;
}

// False for text libacl cannot parse as well as for a list the file system refuses.
bool setAcl(const QString &path, acl_type_t type, const char *text)
{
    acl_t acl = acl_from_text(text);
    const bool ok = acl && acl_set_file(QFile::encodeName(path).constData(), type, acl) == 0;
    if (acl)
        acl_free(acl);
    return ok;
}

} // namespace

// The data folder opened to every local user through POSIX access lists on real folders.
class TestAclFolderAccess : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_count = 0;

    // The counter gives each call its own path, data1, data2 and so on, so no test sees lists left
    // by another. Permissions are set explicitly to owner only, whatever the umask; an empty
    // string reports failure.
    QString freshFolder()
    {
        const QString path = m_dir.path() + QStringLiteral("/data%1").arg(++m_count);
        return QDir().mkdir(path)
                && QFile::setPermissions(
                    path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            ? path
            : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // With true, a default list equal to the access list is expected, which new entries inherit.
    // With false, the folder must have no default list.
    void grant_data()
    {
        QTest::addColumn<bool>("contentsOnly");
        QTest::addColumn<QString>("defaultAcl");
        QTest::newRow("contents too") << true << "u::rwx,u:4242:r-x,g::rwx,m::rwx,o::rwx";
        QTest::newRow("the folder itself") << false << "";
    }

    void grant()
    {
        QFETCH(bool, contentsOnly);
        const QString folder = freshFolder();
        QVERIFY(!folder.isEmpty());
        // Someone's named entry, which must stay.
        QVERIFY(setAcl(folder, ACL_TYPE_ACCESS, "u::rwx,u:4242:r-x,g::---,m::r-x,o::---"));

        AclFolderAccess access;
        QVERIFY(access.grantAll(folder, contentsOnly));
        // The group goes from --- to rwx and others likewise. The mask must grow from r-x to rwx
        // too, since it caps the group entry, while user 4242 keeps exactly r-x.
        QCOMPARE(aclText(folder, ACL_TYPE_ACCESS),
            QStringLiteral("u::rwx,u:4242:r-x,g::rwx,m::rwx,o::rwx"));
        QTEST(aclText(folder, ACL_TYPE_DEFAULT), "defaultAcl");

        // What is made in it afterwards is open to all when the contents were opened.
        const QString file = folder + QStringLiteral("/kelvo.ini");
        QFile created(file);
        QVERIFY(created.open(QIODevice::WriteOnly));
        created.close();
        // A default list replaces the umask: o::rwx limited by the requested 0666 leaves rw- for
        // others. Without one, a usual umask of 022 removes their write bit.
        QCOMPARE(bool(QFile::permissions(file) & QFile::WriteOther), contentsOnly);
    }

    void aLinkIsNotFollowed()
    {
        const QString folder = freshFolder();
        QVERIFY(!folder.isEmpty());
        const QString link = m_dir.path() + QStringLiteral("/link");
        QVERIFY(QFile::link(folder, link));
        const QString before = aclText(folder, ACL_TYPE_ACCESS);
        AclFolderAccess access;
        QVERIFY(!access.grantAll(link, true));
        // A trailing slash makes the system resolve the link to its folder, so a plain link check
        // would miss this form.
        QVERIFY(!access.grantAll(link + u'/', true));
        QCOMPARE(aclText(folder, ACL_TYPE_ACCESS), before);
        QCOMPARE(aclText(folder, ACL_TYPE_DEFAULT), QString());
    }

    void noFolderNoChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a file") << "plain";
    }

    void noFolderNoChange()
    {
        QFETCH(QString, name);
        const QString path = m_dir.path() + u'/' + name;
        if (name == QLatin1String("plain")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        AclFolderAccess access;
        QVERIFY(!access.grantAll(path, true));
        // A missing path has no permissions at all, so this holds for that row too; for the file
        // it shows that the refusal changed nothing.
        QVERIFY(!(QFile::permissions(path) & QFile::WriteOther));
    }

    // Two unprivileged users share the data folder: one makes the settings file, the other
    // writes it.
    void anotherUserWritesWhatOneMade()
    {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs root and setpriv");
        // The users must be able to reach the folder.
        QTemporaryDir base(QStringLiteral("/tmp/kelvaro-acl-XXXXXX"));
        QVERIFY(base.isValid());
        // QTemporaryDir creates its folder for the owner only. The execute bits let the other
        // users pass through it without listing it.
        QVERIFY(QFile::setPermissions(
            base.path(), QFile::permissions(base.path()) | QFile::ExeOther | QFile::ExeGroup));
        const QString folder = base.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkdir(folder));
        AclFolderAccess access;
        QVERIFY(access.grantAll(folder, true));

        // Supplementary groups are cleared so that access cannot come from a group of root. The
        // result is the shell's exit code, or negative if it could not run.
        const auto runAs = [&](int uid, const QString &command) {
            return QProcess::execute(setpriv,
                { QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                    QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"),
                    QStringLiteral("-c"), command });
        };
        const QString file = folder + QStringLiteral("/kelvo.ini");
        // The umask of 077 would normally give a file only its maker can use. The inherited
        // default list overrides it, so user 4343 can append.
        QCOMPARE(runAs(4242, "umask 077; echo first > '" + file + "'"), 0);
        QCOMPARE(runAs(4343, "echo second >> '" + file + "'"), 0);
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        QCOMPARE(read.readAll(), QByteArray("first\nsecond\n"));
    }
};

// Needs no display, as only a core application is created.
QTEST_GUILESS_MAIN(TestAclFolderAccess)
#include "tst_aclfolderaccess.moc"
