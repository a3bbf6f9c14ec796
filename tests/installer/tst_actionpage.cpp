/*
 * Drives the wizard's action page on a temporary folder tree and checks its texts, fields, typing
 * rules, refusals and the jobs it starts. A test first prepares the kit's folders and
 * registrations, then builds MyWizard on the kit's platform and state, and then calls open() to
 * reach the page. Tests that run a job also call readyForJob() before the wizard is built and
 * runJob() once the page is open. Results are read from the page's form, from the kit's shared
 * state and from the real files below the root. Paths are written with '/', as the state keeps
 * them, and pass through native() where a field shows them.
 */
#include "actionpage.h"
#include "pagetestkit.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTranslator>

namespace {

// Callers use the result unchecked, so the wizard must have an ActionPage registered under this
// id; the cast gives null for a missing page or another type.
ActionPage *actionPage(MyWizard &wizard)
{
    return qobject_cast<ActionPage *>(wizard.page(MyWizard::ActionPageId));
}

// Turns a kit path into the form the fields show. Where the separator is '/' the text comes back
// unchanged; on Windows "/opt/" becomes "\opt\".
QString native(const QString &path) { return QDir::toNativeSeparators(path); }

} // namespace

// Qt Test pairs each slot with the "_data" slot of the same name, and QFETCH finds a column by its
// name and type, so a renamed or retyped column must be changed in both.
class TestActionPage : public QObject
{
    Q_OBJECT

private:
    // Replaced as a whole by init(), which also deletes the old kit's temporary folder. The
    // wizards work on this kit's platform and state, so they have to be gone before it is; as
    // locals of the test functions they are.
    std::unique_ptr<PageTestKit> m_kit;

    // Shows the wizard and moves to the action page as the user would.
    void open(MyWizard &wizard)
    {
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        // The wizard may open directly on the action page, and then next() would be one step too
        // many.
        if (wizard.currentId() == MyWizard::LicensePageId)
            wizard.next();
        // Retries while events run, since the page change need not be finished at once. The cast
        // is there because QCOMPARE wants both sides of one type and currentId() is an int.
        QTRY_COMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
    }

    // Gives the kit's platform what the job needs, with the product files beside the
    // installer; the links, the data folder's access and the PDF viewer stay in memory.
    FakeFolderAccess &readyForJob()
    {
        Platform &platform = m_kit->platform;
        // Placement and tree are real ones, so a job leaves files below the temporary root that a
        // test can look up. The tree starts at '/' because the kit's paths are absolute.
        platform.placement = std::make_unique<PosixFilePlacement>();
        platform.tree = std::make_unique<PosixFolderTree>(QStringLiteral("/"));
        plantFake<FakeShellLinks>(platform.links);
        plantFake<FakePdfAssociation>(platform.pdf);
        // The kit's constructor sets paths for program files and common data only; the menu and
        // autostart folders have to be added here.
        m_kit->folders.paths.insert(Csidl::CommonPrograms, m_kit->root + QLatin1String("menu/"));
        m_kit->folders.paths.insert(
            Csidl::CommonStartup, m_kit->root + QLatin1String("autostart/"));
        // The folder has to match the kit's program.path, "download/setup", for the files to lie
        // beside the running installer. makeFolder() creates them empty.
        m_kit->makeFolder(QStringLiteral("download/"),
            { "setup", "kelvo", "libkelvo_gui.so", "libkelvo_update.so", "kelvo_en.pdf",
                "kelvo_de.pdf" });
        // Handed back so that a test can make the access step fail, as jobShown() does through its
        // fails member.
        return plantFake<FakeFolderAccess>(platform.access);
    }

    // Continue, as the user clicks it, and the job's end.
    void runJob(MyWizard &wizard, QList<int> *progress)
    {
        QProgressBar *bar = actionPage(wizard)->form().progress;
        // Connected before accept(), so the job's first values are not missed. The signal comes
        // only when the value changes, so a repeated value appears once in the list. The list
        // belongs to the caller and must exist for as long as the bar can still change.
        connect(bar, &QProgressBar::valueChanged, this,
            [progress](int value) { progress->append(value); });
        wizard.accept();
        // Both ends stop the waiting, so a failed job does not run into the timeout; the calling
        // test checks which of the two it got.
        QTRY_VERIFY(m_kit->state.processState == ProcessState::Completed
            || m_kit->state.processState == ProcessState::Aborted);
    }

private Q_SLOTS:
    // Qt Test calls this before every test function and, in a data-driven one, before every row,
    // so each row starts with empty folders and an empty registry.
    void init() { m_kit = std::make_unique<PageTestKit>(); }

    // What the page shows of the job: its status below the heading, its progress, the buttons.
    void jobShown_data()
    {
        QTest::addColumn<bool>("accessRefused");
        QTest::addColumn<bool>("headingShown"); // else the status has no heading line
        QTest::addColumn<QString>("status");
        // The first line is the heading of the page's earlier text, kept while the lines below it
        // are replaced. The viewer hint belongs to the expected text because the viewer fake is
        // left as it was planted.
        QTest::newRow("completed") << false << true
                                   << "» Initial Installation «\nProcess completed successfully."
                                      "\n\n\nIt appears that you do not have a PDF viewer "
                                      "application installed\nwhich is a prerequisite to display "
                                      "the user's manual.";
        QTest::newRow("failed") << true << true
                                << "» Initial Installation «\nProcess failed, error code (1)\n"
                                   "Please call support to resolve this issue.\n";
        // For this row jobShown() overwrites the page's text with a single line. With no line
        // break there is no heading to keep, and the status has to stand alone.
        QTest::newRow("failed, no heading") << true << false
                                            << "Process failed, error code (1)\nPlease call "
                                               "support to resolve this issue.\n";
    }
    void jobShown()
    {
        QFETCH(bool, accessRefused);
        QFETCH(bool, headingShown);
        QFETCH(QString, status);
        // The refusal is set before the wizard exists, so the job meets it whenever it reaches the
        // access step.
        readyForJob().fails = accessRefused;
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        const ActionPageForm &form = actionPage(wizard)->form();
        if (!headingShown)
            form.title2->setText(QStringLiteral("Kelvaro"));
        QList<int> progress;
        runJob(wizard, &progress);

        // The whole text is compared, closing line breaks included, so a changed blank line fails
        // here too.
        QCOMPARE(form.title2->text(), status);
        QVERIFY(form.appDir->isReadOnly());
        QVERIFY(!form.browseButton->isEnabled());
        // Progress may stand still but must not go back. An empty list also counts as sorted, so
        // for the failed rows this does not demand any progress.
        QVERIFY(std::is_sorted(progress.cbegin(), progress.cend()));
        if (!accessRefused) {
            QCOMPARE(int(m_kit->state.processState), int(ProcessState::Completed));
            QCOMPARE(progress.constLast(), 100);
            QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
            // The file was copied from "download/" to the default program folder, which shows that
            // the job did its work and not just its reporting.
            QVERIFY(QFileInfo::exists(m_kit->root + "opt/Ostrafen Engineering/kelvo/kelvo"));
            return;
        }
        QCOMPARE(int(m_kit->state.processState), int(ProcessState::Aborted));
        // A widget takes its colours from another palette group when its window loses the focus or
        // it is disabled. Each group is checked, so the failure stays red in all three.
        for (QPalette::ColorGroup group :
            { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            QCOMPARE(form.title2->palette().color(group, form.title2->foregroundRole()),
                QColor(Qt::red));
        // After a failure the user leaves through Cancel, so it must be visible and usable while
        // Finish is hidden.
        QVERIFY(wizard.button(QWizard::CancelButton)->isVisible());
        QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
        QVERIFY(!wizard.button(QWizard::FinishButton)->isVisible());
    }

    // After an uninstallation the installer's own copy and the emptied folders go once the
    // wizard has ended, and not before.
    void uninstallRemovesTheInstallerAfterTheWizard()
    {
        readyForJob();
        const QString program = m_kit->makeFolder(
            QStringLiteral("opt/Ostrafen Engineering/kelvo/"), { "setup", "kelvo" });
        // The registered command, without its quotes, is the same path as program.path below. That
        // match is what puts the wizard into uninstall mode; with another path, version 2.00 would
        // mean a re-installation.
        m_kit->install(QStringLiteral("2.00"), QLatin1Char('"') + program + "setup\"");
        m_kit->program.path = program + QLatin1String("setup");
        // On the heap, so that the test can end the wizard itself while the kit and its folders
        // live on.
        auto wizard = std::make_unique<MyWizard>(m_kit->platform, m_kit->state);
        open(*wizard);
        QList<int> progress;
        runJob(*wizard, &progress);
        QCOMPARE(actionPage(*wizard)->form().title2->text(),
            QStringLiteral("» Uninstall Process «\nProcess completed successfully.\n"));
        // Five equal steps of 20 are expected exactly, where jobShown() asks only for a rising
        // order.
        QCOMPARE(progress, (QList<int> { 20, 40, 60, 80, 100 }));
        QVERIFY(!m_kit->registry.keys.contains(QStringLiteral("Kelvaro")));

        // Destroying the wizard sets off the removal of what a running installer still occupies.
        // The kit's launcher gives the script to the real /bin/sh, so the result is awaited and
        // not checked at once.
        wizard.reset();
        QTRY_VERIFY(!QFileInfo::exists(m_kit->root + QLatin1String("opt/Ostrafen Engineering")));
        // The removal climbs from the product's folder to the folder above it and has to stop
        // there: the program-files folder itself stays, even when it is empty.
        QVERIFY(QFileInfo(m_kit->root + QLatin1String("opt")).isDir());
    }

    // The mode follows from the registered version and command, held against this version, 2.00,
    // and the running program, "@download/setup". Nothing registered gives a first installation;
    // 1.50 is an upgrade, 2.00 a re-installation and 2.10 a conflict, while a command naming the
    // running program gives an uninstallation.
    void modes_data()
    {
        QTest::addColumn<QString>("version"); // "-": nothing registered
        QTest::addColumn<QString>("command"); // @ stands for the root
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("choosable");
        QTest::addColumn<bool>("red");
        QTest::newRow("first installation")
            << "-"
            << ""
            << "» Initial Installation «\nNo previous installation has been detected.\n"
               "Click “Continue” to install application."
            << true << false;
        QTest::newRow("re-installation")
            << "2.00"
            << "\"@opt/k/setup\""
            << "» Re-Installation «\nVersion 2.00 of application is already installed.\n"
               "Click “Continue” to reinstall application."
            << false << false;
        QTest::newRow("upgrade") << "1.50"
                                 << "\"@opt/k/setup\""
                                 << "» Upgrade Installation «\nApplication version 1.50 will be "
                                    "upgraded to version 2.00.\nClick “Continue” to upgrade "
                                    "application."
                                 << false << false;
        // A version that cannot be read counts as older than this one and is shown as nothing,
        // which leaves the two spaces after "version" in the expected text.
        QTest::newRow("upgrade from an unreadable version")
            << "two"
            << "\"@opt/k/setup\""
            << "» Upgrade Installation «\nApplication version  will be upgraded to version "
               "2.00.\nClick “Continue” to upgrade application."
            << false << false;
        QTest::newRow("conflict")
            << "2.10"
            << "\"@opt/k/setup\""
            << "» Conflict of Application Versions «\nInstalled application version 2.10 is "
               "more recent than this version (2.00).\nPlease uninstall this application prior "
               "to installing an older version."
            << false << true;
        // Same version as in the re-installation row; only the command differs, and it names the
        // program the kit says is running.
        QTest::newRow("uninstall")
            << "2.00"
            << "\"@download/setup\""
            << "» Uninstall Process «\nClick “Continue” to remove application from this "
               "computer."
            << false << false;
    }
    void modes()
    {
        QFETCH(QString, version);
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(bool, choosable);
        QFETCH(bool, red);
        // Registered before the wizard is built, so the page finds it when it chooses its mode.
        // The replacement changes only this row's fetched copy, e.g. "@opt/k/setup" to the same
        // path below the temporary root.
        if (version != QLatin1String("-"))
            m_kit->install(version, command.replace(QLatin1Char('@'), m_kit->root));
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        const ActionPageForm &form = actionPage(wizard)->form();

        QCOMPARE(form.title2->text(), text);
        QCOMPARE(form.progress->value(), 0);
        // Only a first installation lets the user choose a folder; in the other modes the field is
        // locked and the browse button disabled together.
        QCOMPARE(form.appDir->isReadOnly(), !choosable);
        QCOMPARE(form.browseButton->isEnabled(), choosable);
        QCOMPARE(form.appDir->text(), native(m_kit->state.programFolder));
        QCOMPARE(form.dataDir->text(), native(m_kit->state.dataFolder));
        // Two empty texts would satisfy the comparison above, so the data folder must also hold
        // something.
        QVERIFY(!m_kit->state.dataFolder.isEmpty());
        const QColor foreground = form.title2->palette().color(QPalette::WindowText);
        // Compares two truth values, so a row that is not red fails if the text turns red, and the
        // other way round.
        QCOMPARE(foreground == QColor(255, 0, 0), red);
        if (red) {
            for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
                QCOMPARE(
                    form.title2->palette().color(group, QPalette::WindowText), QColor(255, 0, 0));
        }
        // A conflict counts as aborted as soon as the page is shown, before any job.
        // validatePage() then accepts the page unchecked, see validateAfterTheEnd().
        QCOMPARE(m_kit->state.processState == ProcessState::Aborted, red);
    }

    void defaultFolders()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        const ActionPageForm &form = actionPage(wizard)->form();
        QCOMPARE(form.appDir->text(),
            native(m_kit->root + QLatin1String("opt/Ostrafen Engineering/kelvo/")));
        QCOMPARE(form.dataDir->text(),
            native(m_kit->root + QLatin1String("var/lib/Ostrafen Engineering/kelvo/")));
        QCOMPARE(form.title->text(), QStringLiteral("Kelvaro 2.00"));
        // The buddy makes the label's shortcut key move the focus to the folder field.
        QCOMPARE(form.appDirTitle->buddy(), form.appDir);
        QCOMPARE(form.appDir->maxLength(), 260);
        // The icon is 16 pixels at a scale of 100 and grows with it in whole numbers: 150 gives 16
        // * 150 / 100 = 24.
        QCOMPARE(form.browseButton->iconSize(),
            QSize(16 * wizard.look().displayScale / 100, 16 * wizard.look().displayScale / 100));
    }

    // The data folder follows the program folder at every keystroke.
    void dataFolderPerKeystroke()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        const ActionPageForm &form = actionPage(wizard)->form();
        form.appDir->setText(native(m_kit->root + QLatin1String("opt/")));
        // Puts the cursor at the end without selecting anything, so the keys are appended to the
        // text and do not replace it.
        form.appDir->end(false);
        const QString data = m_kit->root + QLatin1String("var/lib/");
        QTest::keyClicks(form.appDir, QStringLiteral("T"));
        // What follows the program-files folder is carried over below common data: "opt/T" gives
        // "var/lib/T/". The closing separator is added although the typed text has none yet.
        QCOMPARE(form.dataDir->text(), native(data + QLatin1String("T/")));
        QTest::keyClicks(form.appDir, QStringLiteral("ools/Power"));
        QCOMPARE(form.dataDir->text(), native(data + QLatin1String("Tools/Power/")));
        // The state follows the typing too, without the page being left first.
        QCOMPARE(m_kit->state.dataFolder, data + QLatin1String("Tools/Power/"));

        // Outside the program-files folder the data stays in the product's own folder.
        form.appDir->setText(native(m_kit->root + QLatin1String("srv/Power/")));
        // "srv/Power/" is not below "opt/", so there is no part to carry over and the default data
        // folder comes back instead of "var/lib/Power/".
        QCOMPARE(form.dataDir->text(), native(data + QLatin1String("Ostrafen Engineering/kelvo/")));
    }

    void typingRefusesWhatCannotBeAPath()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        QLineEdit *appDir = actionPage(wizard)->form().appDir;
        appDir->setText(native(m_kit->root + QLatin1String("opt/a")));
        appDir->end(false);
        const QString before = appDir->text();
        // The separator this system does not use: a backslash where paths have '/', a slash
        // elsewhere.
        const QString foreign
            = QDir::separator() == QLatin1Char('/') ? QStringLiteral("\\") : QStringLiteral("/");
        // A line edit drops a key when its validator calls the resulting text invalid. Each
        // refused key leaves the text as it was, so all three are compared with the same one.
        for (const QString &key : { foreign, QStringLiteral("?"), QStringLiteral("*") }) {
            QTest::keyClicks(appDir, key);
            QCOMPARE(appDir->text(), before);
        }
        // An ordinary letter still gets through, which shows that the keys above were refused for
        // what they are and that the field does take typing.
        QTest::keyClicks(appDir, QStringLiteral("b"));
        QCOMPARE(appDir->text(), before + QLatin1Char('b'));
    }

    void validatorStates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // Plain integers, because the column holds int and the results are compared as such.
        const int acceptable = QValidator::Acceptable;
        const int invalid = QValidator::Invalid;
        // Empty has to pass here so that the user can clear the field and start again; leaving the
        // page with it empty is refused, see validate_data().
        QTest::newRow("empty") << "" << acceptable;
        QTest::newRow("root") << native("/") << acceptable;
        QTest::newRow("folder being typed") << native("/opt/Ostr") << acceptable;
        // The closing separator completes the folder's name, so the device name is refused while
        // typing. Without the separator it is tested in validate_data(), on leaving the page.
        QTest::newRow("device name as folder") << native("/opt/con/") << invalid;
        if (QDir::separator() == QLatin1Char('/')) {
            // Intermediate lets typing go on, though the text is not yet a full path. A device
            // name outweighs that: "opt/con/" is invalid, not intermediate.
            QTest::newRow("relative") << "opt" << int(QValidator::Intermediate);
            QTest::newRow("relative with a device name") << "opt/con/" << invalid;
        }
    }
    void validatorStates()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        PathValidator validator;
        // validate() takes the cursor position by reference, so it needs a variable; the test does
        // not look at it afterwards.
        int position = 0;
        QCOMPARE(int(validator.validate(text, position)), state);
    }

    // Typed into an empty field, a relative folder stays as typed and leaving the page refuses
    // it; it never becomes another, absolute folder.
    void typedRelativeFolderIsRefused()
    {
        if (QDir::separator() != QLatin1Char('/'))
            QSKIP("a folder without a drive is typed differently on this system");
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        ActionPage *page = actionPage(wizard);
        QLineEdit *appDir = page->form().appDir;
        appDir->clear();
        // Every text on the way, "o", "op", "opt" and so on, is relative and must be let through
        // by the validator for the comparison below to hold.
        QTest::keyClicks(appDir, QStringLiteral("opt/relative/"));
        QCOMPARE(appDir->text(), QStringLiteral("opt/relative/"));
        MessageLog log;
        // Answers the page's message boxes in place of a user. It is declared after the log
        // because the answer function holds a pointer to it, and locals are destroyed in reverse
        // order.
        ScopedMessageAnswer answer(log.answer());
        QVERIFY(!page->validatePage());
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].text,
            QStringLiteral("The application program folder does not represent a valid path."));
    }

    // Leaving the page with the folder typed: refused with a message, or taken over.
    void validate_data()
    {
        QTest::addColumn<QString>("version"); // "-": first installation
        QTest::addColumn<QString>("folder"); // @ stands for the root; typed as given
        QTest::addColumn<QStringList>("programEntries"); // made below @opt/tool/
        QTest::addColumn<QStringList>("dataEntries"); // made below @var/lib/tool/
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("informative");
        const QString invalid
            = QStringLiteral("The application program folder does not represent a valid path.");
        const QString check = QStringLiteral("Please check your input.");
        const QString rootMessage
            = QStringLiteral("The application program folder is a root folder.");
        const QString rootInfo = QStringLiteral("Installation to a root folder is not supported.");
        const QString full = QStringLiteral("The application program folder is not empty.");
        const QString shared = QStringLiteral(
            "Installation to a folder shared with other applications is not supported.");
        const QString dataFull = QStringLiteral("The application data folder is not empty.");
        const QStringList none;

        QTest::newRow("empty") << "-"
                               << "" << none << none << invalid << check;
        QTest::newRow("relative") << "-"
                                  << "opt/tool" << none << none << invalid << check;
        // Resolved, this would be "@opt/tool", which another row accepts. It is refused for the
        // way it is written, not for where it leads.
        QTest::newRow("dot dot") << "-"
                                 << "@opt/x/../tool" << none << none << invalid << check;
        QTest::newRow("dot") << "-"
                             << "@opt/./tool/" << none << none << invalid << check;
        QTest::newRow("device as last folder, without separator")
            << "-"
            << "@opt/con" << none << none << invalid << check;
        QTest::newRow("system root") << "-"
                                     << "/" << none << none << rootMessage << rootInfo;
        // Given without a closing separator, it still has to be recognised as the program-files
        // folder, which is treated like the system's root.
        QTest::newRow("program files folder itself")
            << "-"
            << "@opt" << none << none << rootMessage << rootInfo;
        QTest::newRow("missing folder") << "-"
                                        << "@opt/tool" << none << none << ""
                                        << "";
        QTest::newRow("empty folder") << "-"
                                      << "@opt/tool/" << none << none << ""
                                      << "";
        // Hidden entries count as content, so a folder that looks empty in a usual listing is
        // still refused.
        QTest::newRow("hidden file")
            << "-"
            << "@opt/tool/" << QStringList { ".hidden" } << none << full << shared;
        QTest::newRow("subfolder only")
            << "-"
            << "@opt/tool/" << QStringList { "sub/" } << none << full << shared;
        QTest::newRow("a file under the folder's name")
            << "-"
            << "@opt/tool/tool.txt" << QStringList { "tool.txt" } << none << full << shared;
        // The same kind of content that stops a first installation is accepted here, since a
        // registered copy is being replaced. This also holds for the foreign name "other" in the
        // data folder.
        QTest::newRow("reinstall into its full folder")
            << "2.00"
            << "@opt/tool/" << QStringList { "kelvo", "setup", "sub/" }
            << QStringList { "kelvo.ini", "other" } << ""
            << "";
        // The data folder is derived from the typed one: "@opt/tool/" leads to "@var/lib/tool/",
        // where this row has put a file.
        QTest::newRow("data folder of another program")
            << "-"
            << "@opt/tool/" << none << QStringList { "status" } << dataFull << shared;
        QTest::newRow("data folder with a subfolder")
            << "-"
            << "@opt/tool/" << none << QStringList { "info/" } << dataFull << shared;
        // Files of these names belong to the product itself, so what an earlier installation left
        // does not block a new one, unlike "status" above.
        QTest::newRow("data folder left by kelvo")
            << "-"
            << "@opt/tool/" << none << QStringList { "kelvo.ini", "kelvo.ctl" } << ""
            << "";
    }
    void validate()
    {
        QFETCH(QString, version);
        QFETCH(QString, folder);
        QFETCH(QStringList, programEntries);
        QFETCH(QStringList, dataEntries);
        QFETCH(QString, message);
        QFETCH(QString, informative);
        if (!programEntries.isEmpty())
            m_kit->makeFolder(QStringLiteral("opt/tool/"), programEntries);
        if (!dataEntries.isEmpty())
            m_kit->makeFolder(QStringLiteral("var/lib/tool/"), dataEntries);
        // The command names a program other than the running one, so version 2.00 makes this a
        // re-installation and not an uninstallation.
        if (version != QLatin1String("-"))
            m_kit->install(version, m_kit->root + QLatin1String("opt/tool/setup"));
        folder.replace(QLatin1Char('@'), m_kit->root);

        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        ActionPage *page = actionPage(wizard);
        // setText() is not held back by the validator as typing is, so even a text that could not
        // be typed reaches validatePage().
        page->form().appDir->setText(native(folder));
        MessageLog log;
        ScopedMessageAnswer answer(log.answer());
        const bool accepted = page->validatePage();

        QCOMPARE(accepted, message.isEmpty());
        if (accepted) {
            QVERIFY(log.messages.isEmpty());
            // An accepted folder is taken over with a closing separator: "@opt/tool" becomes
            // "@opt/tool/", while "@opt/tool/" stays as it is.
            const QString expected
                = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
            QCOMPARE(m_kit->state.programFolder, expected);
            QCOMPARE(page->form().appDir->text(), native(expected));
            // Checked against the page's own rule, so this shows that state and field agree with
            // it; the rule's results are spelled out in dataFolderPerKeystroke().
            QCOMPARE(m_kit->state.dataFolder, page->dataFolderFor(expected));
            QCOMPARE(page->form().dataDir->text(), native(m_kit->state.dataFolder));
            return;
        }
        // One message per attempt: the first check that fails ends the validation.
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(log.messages[0].text, message);
        QCOMPARE(log.messages[0].informativeText, informative);
        QCOMPARE(log.messages[0].buttons, QStringList { "Close" });
        // A refusal empties the data folder's field, so no folder is shown for a program folder
        // that was not accepted.
        QCOMPARE(page->form().dataDir->text(), QString());
        // Nothing of the refused folder was taken over.
        QCOMPARE(m_kit->state.programFolder,
            m_kit->root + QLatin1String("opt/Ostrafen Engineering/kelvo/"));
    }

    // A page the job has finished with, or a conflict, checks nothing.
    void validateAfterTheEnd()
    {
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        // An empty folder is refused in validate(), so its acceptance below can only come from the
        // process state.
        actionPage(wizard)->form().appDir->setText(QString());
        MessageLog log;
        ScopedMessageAnswer answer(log.answer());
        for (ProcessState state : { ProcessState::Aborted, ProcessState::Completed }) {
            m_kit->state.processState = state;
            QVERIFY(actionPage(wizard)->validatePage());
        }
        QVERIFY(log.messages.isEmpty());
    }

    void browse_data()
    {
        QTest::addColumn<QString>("typed"); // @ stands for the root
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing folder: nearest existing parent") << "@opt/a/b/c"
                                                                 << "@opt/"
                                                                 << "@opt/picked"
                                                                 << "@opt/picked/";
        QTest::newRow("existing folder") << "@opt/"
                                         << "@opt/"
                                         << "@opt/x/"
                                         << "@opt/x/";
        QTest::newRow("cancelled") << "@opt/a"
                                   << "@opt/"
                                   << ""
                                   << "@opt/a";
        // The typed text is relative and none of its folders exist, so there is no parent to start
        // from and the program-files folder takes its place.
        QTest::newRow("nothing exists: program files") << "nowhere/deeper"
                                                       << "@opt/"
                                                       << ""
                                                       << "nowhere/deeper";
    }
    void browse()
    {
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        // The kit only names "opt/" and does not create it. It has to exist here to be found as
        // the nearest parent.
        m_kit->makeFolder(QStringLiteral("opt/"));
        // Takes the text by value because replace() changes it in place.
        const auto root
            = [this](QString text) { return text.replace(QLatin1Char('@'), m_kit->root); };
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        ActionPage *page = actionPage(wizard);
        QStringList asked;
        // Stands in for the folder dialog and notes what it was asked. An empty answer means
        // cancelled, so a wrong parent gets one too, and a row with a choice then fails on the
        // text shown.
        page->setFolderChooser([&](QWidget *parent, const QString &caption, const QString &from) {
            asked << caption << from;
            return parent == page ? root(chosen) : QString();
        });
        page->form().appDir->setText(native(root(typed)));
        page->form().browseButton->click();

        // The list has exactly two entries, so this also shows that the chooser was asked once.
        // The start folder is handed over with '/', not in native form.
        QCOMPARE(asked, QStringList({ "Create / Select Application Folder", root(start) }));
        QCOMPARE(page->form().appDir->text(), native(root(shown)));
        // dataFolderFor() works on '/' paths, so the shown text is converted back before the call
        // and its result converted again for the field.
        QCOMPARE(page->form().dataDir->text(),
            native(page->dataFolderFor(QDir::fromNativeSeparators(root(shown)))));
    }

    void germanTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/translations/kelvo_install_de")));
        // Installed before the wizard is built, so that the page's texts are looked up in German
        // from the start.
        QCoreApplication::installTranslator(&translator);
        m_kit->install(QStringLiteral("2.10"), m_kit->root + QLatin1String("opt/k/setup"));
        MyWizard wizard(m_kit->platform, m_kit->state);
        open(wizard);
        const ActionPageForm &form = actionPage(wizard)->form();
        QCOMPARE(form.title2->text(),
            QStringLiteral("» Anwendungsversionskonflikt «\nDie installierte Anwendung Version "
                           "2.10 ist aktueller als diese Version (2.00).\nBitte deinstallieren Sie "
                           "die Anwendung vor Installation einer älteren Version."));
        QCOMPARE(form.appDirTitle->text(), QStringLiteral("&Programmordner der Anwendung:"));
        QCOMPARE(form.browseButton->text(), QStringLiteral("&Durchsuchen..."));

        // The data folder refusal is German too.
        m_kit->state.processState = ProcessState::Idle;
        // The conflict had left the state aborted, in which validatePage() accepts everything.
        // Idle and a first installation bring its checks back without a second wizard.
        m_kit->state.installMode = InstallMode::InitialInstall;
        m_kit->makeFolder(QStringLiteral("var/lib/tool/"), { "status" });
        form.appDir->setText(native(m_kit->root + QLatin1String("opt/tool/")));
        MessageLog log;
        ScopedMessageAnswer answer(log.answer());
        QVERIFY(!actionPage(wizard)->validatePage());
        // value(0) gives an empty message if none was recorded, so a missing refusal fails the
        // comparison instead of reading past the list's end.
        QCOMPARE(log.messages.value(0).text,
            QStringLiteral("Der Datenordner der Anwendung ist nicht leer."));
        // A translator applies to the whole application, and the other tests expect the English
        // texts.
        QCoreApplication::removeTranslator(&translator);
    }
};

// Supplies main() with an application object that can show widgets. The include below is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestActionPage)
#include "tst_actionpage.moc"
