/*
 * Exercises reading, writing and deleting a program's uninstall values in a key file, and the
 * installer's conclusions from such a file. The cases make a KeyFileUninstallRegistry for a
 * temporary root, work through UninstallEntry, and then mostly look at the files on disk
 * themselves, so that an error made alike in writing and reading still shows. The root is emptied
 * before each test function and each data row, so no case depends on another. Several cases put
 * links, folders or damaged bytes in place of the key file, to pin down what is refused and what
 * is replaced.
 */
#include "installdetection.h"
#include "keyfileuninstall.h"
#include "linuxfolders.h"
#include "uninstallentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives a marker text and not an empty array, so a comparison cannot
// take it for an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates missing parent folders first and replaces an existing file. The result of mkpath needs
// no check, because opening fails if the folder is still missing.
bool writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

class TestKeyFileUninstall : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object. The tests work in a subfolder of it, which can be deleted
    // and made again while the temporary folder itself stays.
    QTemporaryDir m_dir;
    // Ends with a slash, so relative paths are appended as they are; modes() has to cut that slash
    // off.
    QString m_root;
    QString keyFile() const { return m_root + QLatin1String("var/lib/uninstall/Kelvaro.ini"); }
    // The setup program handed to detectInstallation as the running one. The space in its folder
    // name makes the quoting of the uninstall command matter.
    QString installedSetup() const
    {
        return m_root + QLatin1String("opt/Ostrafen Engineering/kelvo/setup");
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QLatin1String("/root/");
        QDir(m_root).removeRecursively();
        QVERIFY(QDir().mkpath(m_root));
    }

    void roundTrip()
    {
        KeyFileUninstallRegistry registry(m_root);
        // In the order in which read returns them; write takes the same list with the key name in
        // front. The samples hold what a format of one name=value per line could damage: a letter
        // outside ASCII, an equals sign inside a value, a line break and a backslash.
        const QStringList values { "Kelvaro", "2.00",
            UninstallEntry::uninstallCommand(installedSetup()), "Ostrafen Müller",
            "https://example.org/help?a=b", "line\nbreak and back\\slash" };
        QVERIFY(UninstallEntry::write(registry, QStringList { "Kelvaro" } + values));
        QCOMPARE(UninstallEntry::read(registry, QStringLiteral("Kelvaro")), values);

        // Readable by everyone, writable by its owner only; UTF-8 one value a line.
        QCOMPARE(QFileInfo(keyFile()).permissions(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Mode 0755 for the folder, against 0644 for the file. Qt reports the current user's
        // rights as User flags beside the Owner flags, so both sets appear for a file the test
        // made itself.
        QCOMPARE(QFileInfo(registry.folder()).permissions(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther);
        // The raw bytes are checked too, since a wrong encoding used both for writing and for
        // reading would pass the comparison above.
        const QByteArray text = readAll(keyFile());
        QVERIFY2(text.contains("Publisher=Ostrafen Müller\n"), text.constData());
        QVERIFY2(text.startsWith("[Kelvaro]\nDisplayName=Kelvaro\n"), text.constData());
    }

    void otherValuesStay()
    {
        QVERIFY(writeFile(keyFile(),
            "[Kelvaro]\nDisplayName=Kelvaro\nDisplayVersion=1.50\nComments=kept\n"
            "Publisher=Old\n"));
        KeyFileUninstallRegistry registry(m_root);
        // Only name, version and command are passed. Publisher therefore keeps "Old", the last two
        // values are not in the file and read as empty, and Comments, which read does not return,
        // must survive the rewrite.
        QVERIFY(UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "\"/x/setup\"" }));
        QCOMPARE(UninstallEntry::read(registry, QStringLiteral("Kelvaro")),
            QStringList({ "Kelvaro", "2.00", "\"/x/setup\"", "Old", "", "" }));
        QVERIFY(readAll(keyFile()).contains("Comments=kept\n"));
    }

    // What the installer makes of the key file it finds.
    void modes_data()
    {
        // An "@" in the contents stands for the root without its final slash. It is filled in by
        // modes(), because the data function runs before init() has set the root.
        QTest::addColumn<QByteArray>("contents"); // "<none>", "<link>", "<folder>" are no file
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("folder"); // relative to the root

        const QString installed = QStringLiteral("opt/Ostrafen Engineering/kelvo/");
        // The same folder under two names: a row uses this one where the file gives no usable
        // folder, and the other where the file names it.
        const QString defaultFolder = installed;
        const QString elsewhere = QStringLiteral("srv/k/");
        const QByteArray head = "[Kelvaro]\nDisplayName=Kelvaro\n";
        // Gives a complete key file of five lines. The command goes in as it is, so each row
        // decides about its quotes.
        const auto full = [&](const char *version, const QByteArray &command) {
            return head + "DisplayVersion=" + version + "\nUninstallString=" + command
                + "\nPublisher=Ostrafen Engineering\n";
        };
        const auto i = [](InstallMode m) { return int(m); };

        QTest::newRow("no key file")
            << QByteArray("<none>") << i(InstallMode::InitialInstall) << defaultFolder;
        // This row and the next two show the comparison with the installer's own version, 2.00: an
        // equal version gives Reinstall, 1.50 gives Upgrade and 2.10 gives VersionConflict. The
        // folder comes from the stored command each time.
        QTest::newRow("same version elsewhere")
            << full("2.00", "\"@/srv/k/setup\"") << i(InstallMode::Reinstall) << elsewhere;
        QTest::newRow("older version")
            << full("1.50", "\"@/srv/k/setup\"") << i(InstallMode::Upgrade) << elsewhere;
        QTest::newRow("newer version")
            << full("2.10", "\"@/srv/k/setup\"") << i(InstallMode::VersionConflict) << elsewhere;
        // The version is equal here too, but the command names installedSetup() itself, which
        // turns Reinstall into Uninstall.
        QTest::newRow("this program, quoted")
            << full("2.00", "\"@/" + installed.toUtf8() + "setup\"") << i(InstallMode::Uninstall)
            << installed;
        // The path contains a space, so a command without quotes has to be taken whole; cut at the
        // space, it would not match the running setup.
        QTest::newRow("this program, unquoted as older installers wrote it") << full("2.00",
            "@/" + installed.toUtf8() + "setup") << i(InstallMode::Uninstall) << installed;
        QTest::newRow("CRLF lines") << full("2.00", "\"@/srv/k/setup\"").replace("\n", "\r\n")
                                    << i(InstallMode::Reinstall) << elsewhere;
        // Not the same as no file: read gives six empty values and not an empty list, so an
        // installation is assumed. The empty version ranks below 2.00, hence Upgrade, and without
        // a command the default folder applies.
        QTest::newRow("empty file: six empty values")
            << QByteArray() << i(InstallMode::Upgrade) << defaultFolder;
        // A last line without a line break still counts. Its value "2." ranks below 2.00.
        QTest::newRow("cut inside the version")
            << head + "DisplayVersion=2." << i(InstallMode::Upgrade) << defaultFolder;
        // A last line cut before its equals sign is ignored, and the complete version line before
        // it still decides: 2.10 is newer than 2.00.
        QTest::newRow("cut inside a name") << head + "DisplayVersion=2.10\nUninst"
                                           << i(InstallMode::VersionConflict) << defaultFolder;
        QTest::newRow("binary, not UTF-8") << QByteArray("\xff\xfe\x80\x81", 4) + " DisplayName=x\n"
                                           << i(InstallMode::InitialInstall) << defaultFolder;
        // The length 5 is given because the literal would otherwise end at its NUL. Without that
        // byte this would be the Reinstall row above, so InitialInstall shows that the whole file
        // is refused.
        QTest::newRow("NUL bytes")
            << full("2.00", "\"@/srv/k/setup\"").replace("Publisher", QByteArray("Pub\0l", 5))
            << i(InstallMode::InitialInstall) << defaultFolder;
        // Unlike the cut last line above, a complete line without an equals sign makes the whole
        // file unusable, although a good version follows.
        QTest::newRow("a line that is no value") << head + "garbage\nDisplayVersion=2.00\n"
                                                 << i(InstallMode::InitialInstall) << defaultFolder;
        // A rewrite would store it as "=x", which no read accepts.
        QTest::newRow("a value with a blank name")
            << head + " \r=x\nDisplayVersion=2.00\n"
            << i(InstallMode::InitialInstall) << defaultFolder;
        // Read as a version, 1048576 nines would be higher than 2.00 and give VersionConflict.
        // InitialInstall shows that the file was refused instead.
        QTest::newRow("a 1 MiB line") << head + "DisplayVersion=" + QByteArray(1 << 20, '9') + "\n"
                                      << i(InstallMode::InitialInstall) << defaultFolder;
        QTest::newRow("a link to a key file")
            << QByteArray("<link>") << i(InstallMode::InitialInstall) << defaultFolder;
        QTest::newRow("a folder") << QByteArray("<folder>") << i(InstallMode::InitialInstall)
                                  << defaultFolder;
    }
    void modes()
    {
        QFETCH(QByteArray, contents);
        QFETCH(int, mode);
        QFETCH(QString, folder);
        // Without its last slash, so that "@/srv/k/setup" becomes the root followed by
        // "/srv/k/setup" with a single slash between.
        const QByteArray root = QFile::encodeName(m_root).chopped(1);
        if (contents == "<link>") {
            const QString target = m_root + QLatin1String("elsewhere.ini");
            // The target is a valid key file of version 2.00 for another folder. Following the
            // link would give Reinstall, so the expected InitialInstall proves that it was not
            // followed.
            QVERIFY(writeFile(target,
                "[Kelvaro]\nDisplayVersion=2.00\nUninstallString=" + root + "/srv/k/setup\n"));
            QVERIFY(QDir().mkpath(QFileInfo(keyFile()).path()));
            QVERIFY(QFile::link(target, keyFile()));
        } else if (contents == "<folder>") {
            QVERIFY(QDir().mkpath(keyFile()));
        } else if (contents != "<none>") {
            // The replacement is made in a copy, because replace changes the array in place and
            // the fetched contents are constant.
            QVERIFY(writeFile(keyFile(), QByteArray(contents).replace('@', root)));
        }

        KeyFileUninstallRegistry registry(m_root);
        LinuxFolders folders(m_root);
        const Installation found = detectInstallation(
            UninstallEntry::read(registry, QStringLiteral("Kelvaro")), installedSetup(), &folders);
        QCOMPARE(int(found.mode), mode);
        QCOMPARE(found.programFolder, m_root + folder);
    }

    void neverWritesThroughALink()
    {
        // A path below the temporary root, not the system's own file.
        const QString target = m_root + QLatin1String("etc/passwd");
        QVERIFY(writeFile(target, "root:x:0:0\n"));
        QVERIFY(QDir().mkpath(QFileInfo(keyFile()).path()));
        QVERIFY(QFile::link(target, keyFile()));

        KeyFileUninstallRegistry registry(m_root);
        QVERIFY(!UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s" }));
        QCOMPARE(readAll(target), QByteArray("root:x:0:0\n"));

        // Deleting takes the link, never what it points to.
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        // QFileInfo::exists follows a link to its target, so isSymLink is asked as well to show
        // that the link itself is gone.
        QVERIFY(!QFileInfo::exists(keyFile()) && !QFileInfo(keyFile()).isSymLink());
        QCOMPARE(readAll(target), QByteArray("root:x:0:0\n"));
    }

    void folderLinkIsNoFolder()
    {
        // The key files' folder itself a link elsewhere: neither read nor written there.
        const QString elsewhere = m_root + QLatin1String("elsewhere/");
        QVERIFY(writeFile(elsewhere + QLatin1String("Kelvaro.ini"),
            "[Kelvaro]\nDisplayVersion=2.00\nUninstallString=/srv/setup\n"));
        QVERIFY(QDir().mkpath(m_root + QLatin1String("var/lib")));
        QVERIFY(QFile::link(elsewhere, m_root + QLatin1String("var/lib/uninstall")));
        KeyFileUninstallRegistry registry(m_root);
        QVERIFY(UninstallEntry::read(registry, QStringLiteral("Kelvaro")).isEmpty());
        QVERIFY(!UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "1.00", "s" }));
        // Deleting reports failure here, unlike for a folder that does not exist, where remove()
        // expects success.
        QVERIFY(!UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        QVERIFY(QFileInfo::exists(elsewhere + QLatin1String("Kelvaro.ini")));
    }

    void garbageIsReplaced()
    {
        // Three NUL bytes and seven letters; the length 10 keeps the literal from ending at its
        // first byte.
        QVERIFY(writeFile(keyFile(), QByteArray("\0\0\0garbage", 10)));
        KeyFileUninstallRegistry registry(m_root);
        // Contents that cannot be parsed do not block a new installation: the write succeeds and
        // carries nothing over from them.
        QVERIFY(UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s" }));
        QCOMPARE(UninstallEntry::read(registry, QStringLiteral("Kelvaro")),
            QStringList({ "Kelvaro", "2.00", "s", "", "", "" }));
    }

    // The key name becomes a file name, so it must not lead out of the folder: "../../etc/x" below
    // var/lib/uninstall would end in var/etc.
    void badKeyNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow(".") << QStringLiteral(".");
        QTest::newRow("..") << QStringLiteral("..");
        QTest::newRow("slash") << QStringLiteral("../../etc/x");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        // A system call takes a path only up to its first NUL, so this name would be cut to "a".
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
    }
    void badKeyNames()
    {
        QFETCH(QString, name);
        KeyFileUninstallRegistry registry(m_root);
        // The refusal has to come before the folder is created, as the empty root at the end
        // shows.
        QVERIFY(!UninstallEntry::write(registry, { name, "Kelvaro", "2.00", "s" }));
        QVERIFY(UninstallEntry::read(registry, name).isEmpty());
        QVERIFY(!UninstallEntry::remove(registry, name));
        // Nothing was created anywhere below the root.
        QCOMPARE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void remove()
    {
        KeyFileUninstallRegistry registry(m_root);
        // No folder yet: nothing to delete.
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        QVERIFY(UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s" }));
        QVERIFY(UninstallEntry::write(registry, { "Other", "Other", "1.00", "o" }));
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        QVERIFY(!QFileInfo::exists(keyFile()));
        // Deleting again succeeds: the result says that the key is gone, not that this call
        // removed it.
        QVERIFY(UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        // value(0) gives an empty string for an empty list, so a lost key fails the comparison and
        // does not stop the program.
        QCOMPARE(UninstallEntry::read(registry, QStringLiteral("Other")).value(0),
            QStringLiteral("Other"));
    }

    void unusableFolder()
    {
        // A file where the folder of the key files belongs: the parent cannot be opened.
        QVERIFY(writeFile(m_root + QLatin1String("var/lib/uninstall"), "x"));
        KeyFileUninstallRegistry registry(m_root);
        QVERIFY(!UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "2.00", "s" }));
        // A path that is blocked by a file is an error, while a path that is merely missing counts
        // as already deleted.
        QVERIFY(!UninstallEntry::remove(registry, QStringLiteral("Kelvaro")));
        QCOMPARE(readAll(m_root + QLatin1String("var/lib/uninstall")), QByteArray("x"));
    }

    void failedWriteKeepsTheOldFile()
    {
        KeyFileUninstallRegistry registry(m_root);
        QVERIFY(UninstallEntry::write(registry, { "Kelvaro", "Kelvaro", "1.50", "s" }));
        const QByteArray before = readAll(keyFile());

        // A file size limit makes the new file's write fail, for the superuser as well.
        struct rlimit old;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write return an error, which is the case under test.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // Ten bytes more than the old file leave room for the new version, which is as long as the
        // old one, but not for the 200 letters of the command. Only the soft limit is lowered,
        // since an ordinary user could not raise the hard limit again.
        small.rlim_cur = rlim_t(before.size() + 10);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The result is kept and checked later, because a failing QVERIFY leaves the function at
        // once and the limit would stay in force for the tests that follow.
        const bool written = UninstallEntry::write(
            registry, { "Kelvaro", "Kelvaro", "2.00", QString(200, u'x'), "Publisher" });
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        // The values before the failed one are in; the file is whole, with the old value in
        // place of the one that failed.
        QVERIFY(!written);
        // Values go in one by one: name and version are stored, the command fails and keeps "s",
        // and Publisher, which comes after it, is not written.
        QCOMPARE(UninstallEntry::read(registry, QStringLiteral("Kelvaro")),
            QStringList({ "Kelvaro", "2.00", "s", "", "", "" }));
        // Equal sizes are expected because "1.50" and "2.00" have the same length.
        QCOMPARE(readAll(keyFile()).size(), before.size());
        // Hidden files are listed too, so a temporary file left by the failed write would show.
        QCOMPARE(QDir(registry.folder()).entryList(QDir::Files | QDir::Hidden),
            QStringList { "Kelvaro.ini" });
    }
};

// Runs with a QCoreApplication only, so the tests need no display.
QTEST_GUILESS_MAIN(TestKeyFileUninstall)
#include "tst_keyfileuninstall.moc"
