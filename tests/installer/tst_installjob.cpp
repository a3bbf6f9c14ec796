#include "actionpage.h"
#include "pagetestkit.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"
#include "productinfo.h"
#include "uninstallentry.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace {

enum Fault {
    NoFault,
    AccessRefused, // the data folder cannot be opened to all users
    NoDataFolder, // the system names no common data folder
    ManualMissing, // the German manual is not beside the installer
    CopyFails, // a product file cannot be read
    LinksFail,
    EntryFails,
    StaleBackup, // a backup of an earlier failed run lies beside the program folder
};

const QStringList kFiles { QStringLiteral("setup"), QStringLiteral("kelvo"),
    QStringLiteral("libkelvo_gui.so"), QStringLiteral("libkelvo_update.so"),
    QStringLiteral("kelvo_en.pdf"), QStringLiteral("kelvo_de.pdf") };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestInstallJob : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageTestKit> m_kit;
    PosixFilePlacement m_placement;
    PosixFolderTree m_tree { QStringLiteral("/") };
    FakeShellLinks m_links;
    FakeFolderAccess m_access;
    FakePdfAssociation m_pdf;
    QList<int> m_progress;
    QString m_programFolder;
    QString m_dataFolder;
    QString m_menu;
    QString m_startup;

    WizardSystem system()
    {
        WizardSystem s = m_kit->system();
        s.placement = &m_placement;
        s.tree = &m_tree;
        s.links = &m_links;
        s.access = &m_access;
        s.pdf = &m_pdf;
        return s;
    }

    ActionPage *actionPage(MyWizard &wizard)
    {
        return qobject_cast<ActionPage *>(wizard.page(MyWizard::ActionPageId));
    }

    // The files beside the installer, each with its own content.
    void placeSources()
    {
        for (const QString &name : kFiles)
            writeFile(m_kit->root + QLatin1String("download/") + name, "new " + name.toUtf8());
    }

    // An installed copy of the given version in the default folders, as its installer left it.
    void placeInstalledCopy(const QString &version)
    {
        for (const QString &name : kFiles)
            writeFile(m_programFolder + name, "old " + name.toUtf8());
        writeFile(m_dataFolder + QLatin1String("kelvo.ini"), "[settings]\n");
        m_kit->install(version, QLatin1Char('"') + m_programFolder + QLatin1String("setup\""));
        for (const QString &link :
            { m_menu + QLatin1String("Kelvaro.lnk"), m_startup + QLatin1String("Kelvaro.lnk") })
            writeFile(link, "old link");
    }

    void apply(Fault fault)
    {
        const QString download = m_kit->root + QLatin1String("download/");
        switch (fault) {
        case NoFault:
            break;
        case AccessRefused:
            m_access.fails = true;
            break;
        case NoDataFolder:
            m_kit->folders.paths.remove(Csidl::CommonAppData);
            break;
        case ManualMissing:
            QVERIFY(QFile::remove(download + QLatin1String("kelvo_de.pdf")));
            break;
        case CopyFails:
            // A folder in a file's place: present, but nothing to copy from.
            QVERIFY(QFile::remove(download + QLatin1String("libkelvo_gui.so")));
            QVERIFY(QDir().mkpath(download + QLatin1String("libkelvo_gui.so")));
            break;
        case LinksFail:
            m_links.fails = true;
            break;
        case EntryFails:
            m_kit->registry.failingValues.insert(QStringLiteral("Publisher"));
            break;
        case StaleBackup:
            writeFile(m_programFolder.chopped(1) + QLatin1String(".backup/kelvo"), "stale");
            QVERIFY(QFile::remove(download + QLatin1String("kelvo_de.pdf")));
            break;
        }
    }

    // Runs the job the way the user starts it and waits for its end.
    void runJob(MyWizard &wizard, const std::function<void(ActionPage *)> &beforeStart = {})
    {
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        if (wizard.currentId() == MyWizard::LicensePageId)
            wizard.next();
        QTRY_COMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
        QProgressBar *bar = actionPage(wizard)->form().progress;
        connect(bar, &QProgressBar::valueChanged, this, [this](int v) { m_progress.append(v); });
        if (beforeStart)
            beforeStart(actionPage(wizard));
        wizard.accept();
        QTRY_VERIFY(wizard.processState == ProcessState::Completed
            || wizard.processState == ProcessState::Aborted);
    }

    QStringList entry() const
    {
        return UninstallEntry::read(m_kit->registry, QStringLiteral("Kelvaro"));
    }

    void verifyOutcome(MyWizard &wizard, const QString &heading, int code)
    {
        const QLabel *status = actionPage(wizard)->form().title2;
        if (code == 0) {
            QCOMPARE(int(wizard.processState), int(ProcessState::Completed));
            QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
            QCOMPARE(m_progress.constLast(), 100);
        } else {
            QCOMPARE(status->text(),
                heading + QStringLiteral("Process failed, error code (%1)\n").arg(code)
                    + QLatin1String("Please call support to resolve this issue.\n"));
            for (QPalette::ColorGroup group :
                { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
                QCOMPARE(status->palette().color(group, status->foregroundRole()), QColor(Qt::red));
            QCOMPARE(int(wizard.processState), int(ProcessState::Aborted));
            QVERIFY(wizard.button(QWizard::CancelButton)->isVisible());
            QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
            QVERIFY(!wizard.button(QWizard::FinishButton)->isVisible());
        }
        QVERIFY(std::is_sorted(m_progress.cbegin(), m_progress.cend()));
        QVERIFY(actionPage(wizard)->form().appDir->isReadOnly());
        QVERIFY(!actionPage(wizard)->form().browseButton->isEnabled());
    }

private Q_SLOTS:
    void init()
    {
        m_kit = std::make_unique<PageTestKit>();
        m_links = FakeShellLinks();
        m_access = FakeFolderAccess();
        m_pdf = FakePdfAssociation();
        m_progress.clear();
        m_menu = m_kit->root + QLatin1String("menu/Ostrafen Engineering/Kelvaro/");
        m_startup = m_kit->root + QLatin1String("autostart/");
        m_kit->folders.paths.insert(Csidl::CommonPrograms, m_kit->root + QLatin1String("menu/"));
        m_kit->folders.paths.insert(Csidl::CommonStartup, m_startup);
        m_programFolder = m_kit->root + QLatin1String("opt/Ostrafen Engineering/kelvo/");
        m_dataFolder = m_kit->root + QLatin1String("var/lib/Ostrafen Engineering/kelvo/");
        placeSources();
    }

    void firstInstallation_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lastProgress");
        QTest::newRow("success, no PDF viewer") << int(NoFault) << false << 0 << 100;
        QTest::newRow("success with a viewer") << int(NoFault) << true << 0 << 100;
        QTest::newRow("data folder not opened") << int(AccessRefused) << true << 1 << -1;
        QTest::newRow("no common data folder") << int(NoDataFolder) << true << 1 << -1;
        QTest::newRow("manual missing") << int(ManualMissing) << true << 2 << 5;
        QTest::newRow("copy fails") << int(CopyFails) << true << 3 << 5;
        // Files this small move the bar by no whole block.
        QTest::newRow("links fail") << int(LinksFail) << true << 4 << 5;
        QTest::newRow("registration fails") << int(EntryFails) << true << 5 << 92;
    }

    void firstInstallation()
    {
        QFETCH(int, fault);
        QFETCH(bool, viewer);
        QFETCH(int, code);
        QFETCH(int, lastProgress);
        m_pdf.desktopEntry = viewer;
        apply(Fault(fault));

        MyWizard wizard(system());
        runJob(wizard);
        const QString heading = QStringLiteral("» Initial Installation «\n");
        verifyOutcome(wizard, heading, code);
        QCOMPARE(m_progress.value(m_progress.size() - 1, -1), lastProgress);

        if (code != 0) {
            // Nothing half done: a retry finds an empty program folder and no links or entry.
            QCOMPARE(entriesOf(m_programFolder), QStringList());
            QVERIFY(!QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
            QVERIFY(!QFileInfo::exists(m_menu));
            QVERIFY(!m_kit->registry.keys.contains(QStringLiteral("Kelvaro")));
            QVERIFY(!actionPage(wizard)->selfRemovalPending);
            return;
        }

        QString text = heading + QLatin1String("Process completed successfully.\n");
        if (!viewer)
            text += QLatin1String("\n\nIt appears that you do not have a PDF viewer application "
                                  "installed\nwhich is a prerequisite to display the user's "
                                  "manual.");
        QCOMPARE(actionPage(wizard)->form().title2->text(), text);
        QCOMPARE(m_progress.mid(0, 2), (QList<int> { 3, 5 }));
        QCOMPARE(m_progress.mid(m_progress.size() - 3), (QList<int> { 92, 94, 100 }));
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), "new " + name.toUtf8());
        QCOMPARE(m_access.granted, QStringList { m_dataFolder + QLatin1String(" contents") });
        QVERIFY(QFileInfo(m_dataFolder).isDir());
        QCOMPARE(entriesOf(m_menu),
            (QStringList { "Kelvaro.lnk", "Uninstall Kelvaro.lnk", "User's Manual.lnk" }));
        QVERIFY(QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
        QCOMPARE(entry(),
            (QStringList { "Kelvaro", "2.00",
                QLatin1Char('"') + QDir::toNativeSeparators(m_programFolder + "setup") + '"',
                "Ostrafen Engineering", Product::companyUrl(), Product::companyUrl() }));
    }

    void statusWithoutHeading()
    {
        apply(AccessRefused);
        MyWizard wizard(system());
        runJob(wizard, [](ActionPage *page) { page->form().title2->setText("Kelvaro"); });
        verifyOutcome(wizard, QString(), 1);
    }

    void upgrade_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::newRow("success") << int(NoFault) << 0;
        QTest::newRow("manual missing") << int(ManualMissing) << 2;
        QTest::newRow("copy fails") << int(CopyFails) << 3;
        QTest::newRow("links fail") << int(LinksFail) << 4;
        QTest::newRow("registration fails") << int(EntryFails) << 5;
    }

    void upgrade()
    {
        QFETCH(int, fault);
        QFETCH(int, code);
        placeInstalledCopy(QStringLiteral("1.50"));
        apply(Fault(fault));

        MyWizard wizard(system());
        runJob(wizard);
        verifyOutcome(wizard, QStringLiteral("» Upgrade Installation «\n"), code);
        QVERIFY(!QFileInfo::exists(m_programFolder.chopped(1) + QLatin1String(".backup")));
        QCOMPARE(readAll(m_dataFolder + QLatin1String("kelvo.ini")), "[settings]\n");
        QVERIFY(m_access.granted.isEmpty());

        // A failure puts the old version back as it was.
        const QByteArray expected = code == 0 ? "new " : "old ";
        QStringList names = kFiles;
        names.sort();
        QCOMPARE(entriesOf(m_programFolder), names);
        for (const QString &name : kFiles)
            QCOMPARE(readAll(m_programFolder + name), expected + name.toUtf8());
        QCOMPARE(entry().value(1), code == 0 ? "2.00" : "1.50");
        QCOMPARE(entry().value(2), QLatin1Char('"') + m_programFolder + QLatin1String("setup\""));
        if (code == 0)
            QCOMPARE(m_progress.mid(m_progress.size() - 3), (QList<int> { 94, 98, 100 }));
        else if (code != 4)
            QVERIFY(QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
    }

    void staleBackupIsNeverRestored()
    {
        placeInstalledCopy(QStringLiteral("1.50"));
        apply(StaleBackup);

        MyWizard wizard(system());
        runJob(wizard);
        verifyOutcome(wizard, QStringLiteral("» Upgrade Installation «\n"), 2);
        QCOMPARE(readAll(m_programFolder + QLatin1String("kelvo")), "old kelvo");
        QCOMPARE(readAll(m_programFolder.chopped(1) + QLatin1String(".backup/kelvo")), "stale");
    }

    void uninstall_data()
    {
        QTest::addColumn<bool>("dataFolderKnown");
        QTest::newRow("default folders") << true;
        QTest::newRow("no common data folder") << false;
    }

    void uninstall()
    {
        QFETCH(bool, dataFolderKnown);
        placeInstalledCopy(QStringLiteral("2.00"));
        writeFile(m_menu + QLatin1String("User's Manual.lnk"), "old link");
        m_kit->program = m_programFolder + QLatin1String("setup");
        if (!dataFolderKnown)
            apply(NoDataFolder);
        // Where the installer happens to run must never be taken for the data folder.
        const QString cwd = m_kit->makeFolder(QStringLiteral("cwd/"), { QStringLiteral("keep") });
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd);

        auto wizard = std::make_unique<MyWizard>(system());
        runJob(*wizard);
        QDir::setCurrent(oldCwd);
        verifyOutcome(*wizard, QStringLiteral("» Uninstall Process «\n"), 0);
        QCOMPARE(actionPage(*wizard)->form().title2->text(),
            QStringLiteral("» Uninstall Process «\nProcess completed successfully.\n"));
        QCOMPARE(m_progress, (QList<int> { 20, 40, 60, 80, 100 }));
        QVERIFY(QFileInfo::exists(cwd + QLatin1String("keep")));
        if (dataFolderKnown)
            QVERIFY(
                !QFileInfo::exists(m_kit->root + QLatin1String("var/lib/Ostrafen Engineering")));
        else
            QCOMPARE(entriesOf(m_dataFolder), QStringList { "kelvo.ini" });
        QVERIFY(!QFileInfo::exists(m_kit->root + QLatin1String("menu/Ostrafen Engineering")));
        QVERIFY(!QFileInfo::exists(m_startup + QLatin1String("Kelvaro.lnk")));
        QVERIFY(!m_kit->registry.keys.contains(QStringLiteral("Kelvaro")));
        QVERIFY(actionPage(*wizard)->selfRemovalPending);

        // Once the wizard is gone, its own copy and the emptied folders follow.
        wizard.reset();
        QTRY_VERIFY(!QFileInfo::exists(m_kit->root + QLatin1String("opt/Ostrafen Engineering")));
        QVERIFY(QFileInfo(m_kit->root + QLatin1String("opt")).isDir());
    }
};

QTEST_MAIN(TestInstallJob)
#include "tst_installjob.moc"
