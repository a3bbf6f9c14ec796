/*
 * Runs Shortcuts against temporary folders and checks which link files it makes and removes and
 * what their Exec lines start. Before each test init() lays out the program folder and the menu
 * folder and builds m_engine over m_folders, m_transfer and m_links; a test then makes a
 * Shortcuts, calls create() or remove(), and reads the result back from disk through entries() and
 * execOf(). Two tests build an engine of their own, one to add the administrator launch and one to
 * record links instead of writing them.
 */
#include "desktopentrylinks.h"
#include "enginetestkit.h"
#include "fakeplatform.h"
#include "installengine.h"
#include "polkitadminlaunch.h"
#include "productinfo.h"
#include "shortcuts.h"
#include "specialfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

// The product's menu and logon links, written as real link files into temporary folders.
class TestShortcuts : public QObject
{
    Q_OBJECT

private:
    // Everything a test writes lies under this folder. Replacing it in init() deletes the tree of
    // the test before.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeFolders m_folders;
    NoBlockTransfer m_transfer;
    // The engine gets the address of this object, so it is declared before m_engine and is
    // destroyed after it.
    DesktopEntryLinks m_links;
    std::unique_ptr<InstallEngine> m_engine;
    // This path and the two below end with a slash, so the tests append names to them directly.
    QString m_program; // the program folder, with its files
    QString m_menu; // the system's programs menu folder
    QString m_startup;

    InstallEngine &engine() { return *m_engine; }

    // Hidden files count too, so a stray leftover shows up. A folder that does not exist gives the
    // same empty list as an empty one; where the difference matters, the tests ask for existence
    // as well.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Where the link file's Exec line leads.
    static QString execOf(const QString &linkFile)
    {
        // A file that cannot be opened gives "<missing>" and a file without an Exec line gives an
        // empty string, so a failed comparison tells the two apart.
        QFile file(linkFile);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                return QString::fromUtf8(line.mid(5));
        }
        return QString();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->path() + QStringLiteral("/opt/Ostrafen Engineering/kelvo/");
        m_menu = m_dir->path() + QStringLiteral("/applications/");
        m_startup = m_dir->path() + QStringLiteral("/autostart/");
        // The logon folder is left out on purpose: create() has to work without it, and
        // unknownMenuFolderMakesNothing() takes its absence as proof that no logon link was made.
        QVERIFY(QDir().mkpath(m_program) && QDir().mkpath(m_menu));
        // The files get content but no execute permission. Tests that want links which start a
        // program add the permission themselves.
        for (const QString &name : Product::setupFiles() + Product::programFiles())
            QVERIFY(writeBytes(m_program + name, "x"));
        // Assigned afresh for each test, because unknownMenuFolderMakesNothing() takes an entry
        // out.
        m_folders.paths
            = { { Csidl::CommonPrograms, m_menu }, { Csidl::CommonStartup, m_startup } };
        EngineSystem system = engineOn(m_folders, m_transfer);
        system.links = &m_links;
        m_engine = std::make_unique<InstallEngine>(system);
        // germanManual() leaves the default locale German, so it is set back here; otherwise later
        // tests would look for kelvo_en.pdf in vain.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void createTwiceLeavesOneSet()
    {
        Shortcuts shortcuts(engine(), m_program);
        QVERIFY(shortcuts.create());
        // The second call meets the links of the first and must succeed without adding numbered or
        // renamed copies.
        QVERIFY(shortcuts.create());

        const QString product = m_menu + QStringLiteral("Ostrafen Engineering/Kelvaro/");
        QCOMPARE(entries(m_menu), QStringList { "Ostrafen Engineering" });
        QCOMPARE(
            entries(m_menu + QStringLiteral("Ostrafen Engineering")), QStringList { "Kelvaro" });
        QCOMPARE(entries(product),
            QStringList(
                { "Kelvaro.desktop", "Uninstall Kelvaro.desktop", "User's Manual.desktop" }));
        QCOMPARE(entries(m_startup), QStringList { "Kelvaro.desktop" });

        // execOf() would give "<missing>" for both files if neither existed, and they would
        // compare equal; the entry lists checked above rule that out.
        QCOMPARE(execOf(product + QStringLiteral("Kelvaro.desktop")),
            execOf(m_startup + QStringLiteral("Kelvaro.desktop")));
        QCOMPARE(execOf(product + QStringLiteral("User's Manual.desktop")),
            "xdg-open \"" + m_program + "kelvo_en.pdf\"");
        // setup is not executable here, so its link opens it through xdg-open. With the permission
        // set, as in the next test, the Exec line is the quoted program alone.
        QVERIFY(execOf(product + QStringLiteral("Uninstall Kelvaro.desktop"))
                    .startsWith("xdg-open \"" + m_program));
    }

    void linksNameTheInstalledFiles()
    {
        // As installed: the programs are executable, so their links start them.
        for (const QString &name : { QStringLiteral("setup"), QStringLiteral("kelvo") })
            QVERIFY(QFile::setPermissions(
                m_program + name, QFile::permissions(m_program + name) | QFile::ExeOwner));
        Shortcuts shortcuts(engine(), m_program);
        QVERIFY(shortcuts.create());
        QCOMPARE(execOf(shortcuts.mainLink()), "\"" + m_program + "kelvo\"");
        QCOMPARE(execOf(shortcuts.uninstallLink()), "\"" + m_program + "setup\"");
        QCOMPARE(shortcuts.startupLink(), m_startup + QStringLiteral("Kelvaro.desktop"));
    }

    void uninstallEntryAsksForAdministratorRights_data()
    {
        QTest::addColumn<bool>("pkexec");
        QTest::newRow("through pkexec") << true;
        QTest::newRow("no pkexec: directly") << false;
    }

    void uninstallEntryAsksForAdministratorRights()
    {
        QFETCH(bool, pkexec);
        for (const QString &name : { QStringLiteral("setup"), QStringLiteral("kelvo") })
            QVERIFY(QFile::setPermissions(
                m_program + name, QFile::permissions(m_program + name) | QFile::ExeOwner));
        // Stands in for the file system's root, so the policy file lands in the temporary folder
        // and not in the system's /usr.
        const QString root = m_dir->path() + QStringLiteral("/root/");
        const QString asker = m_dir->path() + QStringLiteral("/bin/pkexec");
        if (pkexec) {
            QVERIFY(QDir().mkpath(m_dir->path() + QStringLiteral("/bin")));
            QVERIFY(writeBytes(asker, "#!/bin/sh\n"));
            // In the other row nothing exists at this path, which is how PolkitAdminLaunch is
            // given a system without pkexec.
            QVERIFY(QFile::setPermissions(asker, QFile::ReadOwner | QFile::ExeOwner));
        }
        PolkitAdminLaunch launch(root, asker);
        EngineSystem system = engineOn(m_folders, m_transfer);
        system.links = &m_links;
        system.adminLaunch = &launch;
        // Hides the engine() method inside this test. The launch object and the links are passed
        // by address, so they are declared to outlive this engine.
        InstallEngine engine(system);
        const QString rule = root
            + QStringLiteral(
                "usr/share/polkit-1/actions/com.ostrafenengineering.kelvaro.setup.policy");

        Shortcuts shortcuts(engine, m_program);
        QVERIFY(shortcuts.create());
        const QString setup = "\"" + m_program + "setup\"";
        // With pkexec the line holds two quoted paths, the asker and then setup; without it only
        // setup remains, and no policy file is written.
        QCOMPARE(execOf(shortcuts.uninstallLink()), pkexec ? "\"" + asker + "\" " + setup : setup);
        QCOMPARE(QFileInfo::exists(rule), pkexec);
        if (pkexec) {
            QFile file(rule);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // pkexec picks the action whose exec.path annotation equals the program it is asked to
            // run, so this path must match the one in the link.
            QVERIFY(text.contains("<annotate key=\"org.freedesktop.policykit.exec.path\">"
                + m_program.toUtf8() + "setup</annotate>"));
        }

        // Removing the links takes the policy file along, so no rule stays behind for a program
        // that is gone.
        shortcuts.remove();
        QVERIFY(!QFileInfo::exists(rule));
        QVERIFY(!QFileInfo::exists(shortcuts.uninstallLink()));

        // A rule that cannot be written leaves the entry unmade.
        if (pkexec) {
            // A folder in the policy file's place makes the write fail, even for root.
            QVERIFY(QDir().mkpath(rule));
            QVERIFY(!shortcuts.create());
            QVERIFY(!QFileInfo::exists(shortcuts.uninstallLink()));
        }
    }

    // The folder "Kelvaro.desktop" holds another folder, so neither a file deletion nor the
    // removal of an empty folder can clear it. create() must report failure and must not delete
    // the contents.
    void undeletableStartupLinkFails()
    {
        // Something named like the logon link that cannot be deleted.
        QVERIFY(QDir().mkpath(m_startup + QStringLiteral("Kelvaro.desktop/held")));
        Shortcuts shortcuts(engine(), m_program);
        QVERIFY(!shortcuts.create());
        QVERIFY(QFileInfo(m_startup + QStringLiteral("Kelvaro.desktop/held")).isDir());
    }

    void germanManual()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/translations/kelvo_install_de")));
        QCoreApplication::installTranslator(&german);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Shortcuts shortcuts(engine(), m_program);
        // Kept in a variable because QVERIFY returns from the test at once on failure and would
        // skip the removal of the translator below.
        const bool made = shortcuts.create();
        QCoreApplication::removeTranslator(&german);
        QVERIFY(made);

        const QString product = m_menu + QStringLiteral("Ostrafen Engineering/Kelvaro/");
        QCOMPARE(entries(product),
            QStringList({ "Benutzerhandbuch.desktop", "Deinstallation Kelvaro.desktop",
                "Kelvaro.desktop" }));
        QCOMPARE(execOf(product + QStringLiteral("Benutzerhandbuch.desktop")),
            "xdg-open \"" + m_program + "kelvo_de.pdf\"");
    }

    void removeKeepsAnotherProductsMakerFolder_data()
    {
        QTest::addColumn<bool>("sibling");
        QTest::newRow("no other product") << false;
        QTest::newRow("another product of the maker") << true;
    }

    void removeKeepsAnotherProductsMakerFolder()
    {
        QFETCH(bool, sibling);
        Shortcuts shortcuts(engine(), m_program);
        QVERIFY(shortcuts.create());
        const QString maker = m_menu + QStringLiteral("Ostrafen Engineering/");
        // A file in the maker's folder that create() did not make. Alone it does not keep the
        // folder: remove() deletes both. Next to the subfolder "Other" both stay.
        QVERIFY(writeBytes(maker + QStringLiteral("Website.desktop"), "x"));
        if (sibling)
            QVERIFY(QDir().mkpath(maker + QStringLiteral("Other")));

        shortcuts.remove();
        QCOMPARE(
            entries(maker), sibling ? QStringList({ "Other", "Website.desktop" }) : QStringList());
        // Needed because the empty list above would also fit a maker folder that was emptied but
        // left in place.
        QCOMPARE(QFileInfo::exists(maker), sibling);
        QVERIFY(entries(m_startup).isEmpty());
        QVERIFY(QFileInfo::exists(m_menu));
    }

    void unknownMenuFolderMakesNothing()
    {
        m_folders.paths.remove(Csidl::CommonPrograms);
        Shortcuts shortcuts(engine(), m_program);
        QVERIFY(shortcuts.menuFolder().isEmpty());
        QVERIFY(!shortcuts.create());
        shortcuts.remove();
        QVERIFY(!QFileInfo::exists(m_startup));
        // With an empty menu folder in front, the maker's folder would become a relative path, so
        // the current folder is checked for it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Ostrafen Engineering")));
    }

    void createShellLinkRefusesBadArguments_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("linkFile");
        QTest::addColumn<int>("iconIndex");
        QTest::addColumn<int>("showCommand");
        // Tells whether the arguments get as far as the links object. Each row after the first
        // spoils one argument.
        QTest::addColumn<bool>("saved");
        QTest::newRow("fine") << "/opt/kelvo"
                              << "/links/K.lnk" << 0 << 1 << true;
        QTest::newRow("no target") << ""
                                   << "/links/K.lnk" << 0 << 0 << false;
        QTest::newRow("no link file") << "/opt/kelvo"
                                      << "" << 0 << 0 << false;
        QTest::newRow("negative icon index") << "/opt/kelvo"
                                             << "/links/K.lnk" << -1 << 0 << false;
        QTest::newRow("negative show command") << "/opt/kelvo"
                                               << "/links/K.lnk" << 0 << -1 << false;
    }

    void createShellLinkRefusesBadArguments()
    {
        QFETCH(QString, target);
        QFETCH(QString, linkFile);
        QFETCH(int, iconIndex);
        QFETCH(int, showCommand);
        QFETCH(bool, saved);
        FakeShellLinks links;
        links.fails = true; // nothing is written anywhere
        EngineSystem system = engineOn(m_folders, m_transfer);
        system.links = &links;
        InstallEngine engine(system);
        // The call returns false in every row, since the links object fails even for good
        // arguments. Only the number of recorded links tells a refusal, with 0, from a failed
        // save, with 1.
        QVERIFY(!engine.createShellLink(target, QStringLiteral("-a"), QStringLiteral("/opt/"),
            QStringLiteral("d"), QStringLiteral("i.ico"), iconIndex, showCommand, linkFile));
        QCOMPARE(links.saved.size(), saved ? 1 : 0);
        if (saved) {
            const ShellLink &link = links.saved[0].link;
            QCOMPARE(link.target, target);
            QCOMPARE(link.arguments, QStringLiteral("-a"));
            QCOMPARE(link.workingFolder, QStringLiteral("/opt/"));
            QCOMPARE(link.description, QStringLiteral("d"));
            QCOMPARE(link.iconFile, QStringLiteral("i.ico"));
            QCOMPARE(link.showCommand, showCommand);
            QCOMPARE(links.saved[0].file, linkFile);
        }
    }
};

QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
