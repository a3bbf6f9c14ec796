/*
 * Builds a MyWizard over a faked platform and checks its refusals, buttons, icons, closing, the
 * start of the job and the variants of the action page. One Platform holds the fakes for the whole
 * run; init() puts the ones the tests change back to their defaults, a test sets what it needs,
 * and only then is the wizard built, because its constructor already runs the start checks. A
 * ScopedMessageAnswer with an Answers object stands in for the user and must exist before a box
 * can appear. The wizard and the tests share one InstallState, which the tests read and also
 * overwrite to force a state. The version parser and formatter are tested at the end without a
 * wizard.
 */
#include "adminlaunch.h"
#include "fakehostfacts.h"
#include "fakeplatform.h"
#include "fakeuninstallregistry.h"
#include "installengine.h"
#include "mywizard.h"
#include "newmsgbox.h"
#include "platform.h"
#include "posixfoldertree.h"
#include "showmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records every message box and answers it with a fixed button.
struct Answers
{
    // The first three lists get one entry per box, while buttonTexts runs on across boxes, so a
    // comparison with one box's buttons also proves that no second box came.
    QStringList texts;
    QStringList informative;
    QList<QMessageBox::Icon> icons;
    QStringList buttonTexts;
    // Returned for every box, whether or not the box has such a button. close() replaces it with
    // the answer of its row.
    int reply = QMessageBox::Close;

    // The callable keeps a pointer to this object, so the Answers must outlive the
    // ScopedMessageAnswer that holds it. Declaring the Answers first does that, as locals are
    // destroyed in reverse order.
    MessageAnswer answer()
    {
        return [this](NewMsgBox *box) {
            texts.append(box->text());
            informative.append(box->informativeText());
            icons.append(box->icon());
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *b : buttons)
                buttonTexts.append(b->text());
            return reply;
        };
    }
};

// Windows XP is version 5.1 and Vista is 6.0, so this lies just below the oldest system the wizard
// accepts.
const QOperatingSystemVersion kWindowsXp(QOperatingSystemVersion::Windows, 5, 1);

// A system that asks for administrator rights on a program's behalf through an asker program.
class AskingAdminLaunch : public AdminLaunch
{
public:
    bool allow(const AdminRule &) override { return true; }
    bool revoke(const QString &) override { return true; }
    // The program goes into the arguments in quotes. For /media/download/setup, target and
    // arguments joined by a blank give /usr/bin/pkexec "/media/download/setup", which is the
    // command the hint must show.
    void linkCommand(const QString &program, QString *target, QString *arguments) const override
    {
        *target = QStringLiteral("/usr/bin/pkexec");
        *arguments = u'"' + program + u'"';
    }
};

} // namespace

class TestMyWizard : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    // Must stay above the references below: members are initialised in declaration order, and each
    // plantFake call there works on a slot of this object.
    Platform m_platform;
    // Tests read processState here after the constructor has run and write to it later to put a
    // living wizard into another state.
    InstallState m_state;
    // This and the following references are good only while the planted objects stay in their
    // slots, so later code assigns to the fakes and does not plant them again.
    FakeFolders &m_folders = plantFake<FakeFolders>(m_platform.folders);
    FakeUninstallRegistry &m_registry = plantFake<FakeUninstallRegistry>(m_platform.uninstall);
    FakeInstallerLock &m_lock = plantFake<FakeInstallerLock>(m_platform.installerLock);
    FakeAdminRights &m_rights = plantFake<FakeAdminRights>(m_platform.rights);
    FakeApplicationPresence &m_application
        = plantFake<FakeApplicationPresence>(m_platform.application);
    FakeHostFacts &m_host = plantFake<FakeHostFacts>(m_platform.host);

    // The platform, as a system of the given Windows version. The job these tests start ends
    // at its first step and touches no files.
    Platform &system(const QOperatingSystemVersion &version = QOperatingSystemVersion::Windows10)
    {
        m_host.version = version;
        return m_platform;
    }

    // Takes a single next(), so the action page has to follow directly on the first page. The
    // checks return from this helper only: a failure is recorded, and the calling test then
    // continues.
    void goToActionPage(MyWizard &wizard)
    {
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A first installation into the default folder below an empty root passes the page.
        QVERIFY(m_root.isValid());
        // Both folders end in a slash, and the program path expected in refusals() continues right
        // behind it: root, then /opt/, then Ostrafen Engineering/kelvo/kelvo.
        m_folders.paths.insert(Csidl::ProgramFilesX86, m_root.path() + QLatin1String("/opt/"));
        m_folders.paths.insert(Csidl::CommonAppData, m_root.path() + QLatin1String("/var/lib/"));
        // The action page rows reuse this path: an entry that names /media/download/setup is one
        // registered by the very program that is running.
        plantFake<FakeRunningProgram>(m_platform.program).path
            = QStringLiteral("/media/download/setup");
        plantFake<NoBlockTransfer>(m_platform.transfer);
        plantFake<FakeShellLinks>(m_platform.links);
        plantFake<FakePdfAssociation>(m_platform.pdf);
        plantFake<FakeFolderAccess>(m_platform.access).fails = true;
        m_platform.tree = std::make_unique<PosixFolderTree>(QStringLiteral("/"));
    }

    // Runs before each test function and before each data row. m_folders is left out on purpose of
    // the resets, since it carries the paths that initTestCase() sets only once.
    void init()
    {
        m_lock = FakeInstallerLock();
        m_rights = FakeAdminRights();
        m_application = FakeApplicationPresence();
        m_registry = FakeUninstallRegistry();
        m_host = FakeHostFacts();
        // This slot has no reference, as it is empty by default. Without the reset, the "no asker"
        // row would still find the asker planted by the row before it.
        m_platform.adminLaunch.reset();
        m_state = InstallState();
    }

    // Each refusal row lets the checks after its own fail too, so the message proves the order.
    // "another installer first" has a held lock, an old Windows, no rights and a running
    // application, and still only the lock is reported.
    void refusals_data()
    {
        QTest::addColumn<bool>("other");
        QTest::addColumn<bool>("oldWindows");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("appRunning");
        QTest::addColumn<QString>("message");

        const QString another
            = "Another instance of this installer application is already running!";
        const QString vista
            = "The minimum Windows version required to\ninstall this application is Windows Vista!";
        const QString rights = "You need administrator rights to run this installer application!";
        const QString active = "The Kelvaro application is currently active.\nPlease exit it, then "
                               "restart this installer.";
        QTest::newRow("all pass") << false << false << true << false << QString();
        QTest::newRow("another installer first") << true << true << false << true << another;
        QTest::newRow("old windows before rights") << false << true << false << true << vista;
        QTest::newRow("rights before application") << false << false << false << true << rights;
        QTest::newRow("application running") << false << false << true << true << active;
    }

    void refusals()
    {
        QFETCH(bool, other);
        QFETCH(bool, oldWindows);
        QFETCH(bool, admin);
        QFETCH(bool, appRunning);
        QFETCH(QString, message);
        m_lock.heldElsewhere = other;
        m_rights.admin = admin;
        m_application.running = appRunning;

        Answers answers;
        ScopedMessageAnswer scoped(answers.answer());
        MyWizard wizard(
            system(oldWindows ? kWindowsXp : QOperatingSystemVersion::Windows10), m_state);
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Ostrafen Engineering Setup"));

        if (message.isEmpty()) {
            QVERIFY(answers.texts.isEmpty());
            QCOMPARE(int(m_state.processState), int(ProcessState::Idle));
            QVERIFY(wizard.engine() != nullptr);
            // The application check gets both a title and the full program path, the latter made
            // from the default folder although nothing is installed there yet.
            QCOMPARE(m_application.askedTitle, QStringLiteral("Kelvaro"));
            QCOMPARE(m_application.askedProgram,
                m_root.path() + QLatin1String("/opt/Ostrafen Engineering/kelvo/kelvo"));
            return;
        }
        QCOMPARE(answers.texts, QStringList { message });
        QCOMPARE(answers.icons, QList<QMessageBox::Icon> { QMessageBox::Critical });
        QCOMPARE(answers.buttonTexts, QStringList { QStringLiteral("Close") });
        QCOMPARE(int(m_state.processState), int(ProcessState::Aborted));
        // A refused wizard never gets an engine, so code that uses engine() has to allow for null.
        QVERIFY(wizard.engine() == nullptr);

        // The refused wizard closes itself at the first pass of the event loop.
        wizard.show();
        QTRY_VERIFY(!wizard.isVisible());
        // Closing in the Aborted state asks no question, so the refusal remains the only box.
        QCOMPARE(answers.texts.size(), 1);
    }

    // Refused for want of rights, the box says how to start the installer with them where the
    // system can ask for them; no other refusal gets the hint.
    void rightsRefusalSaysHowToAsk_data()
    {
        QTest::addColumn<bool>("asker");
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("hint");
        QTest::newRow("asker") << true << false
                               << "Start it with administrator rights:\n/usr/bin/pkexec "
                                  "\"/media/download/setup\"";
        QTest::newRow("no asker") << false << false << "";
        // Has rights and an asker, so the refusal comes from the running application and must
        // carry no hint.
        QTest::newRow("other refusal") << true << true << "";
    }
    void rightsRefusalSaysHowToAsk()
    {
        QFETCH(bool, asker);
        QFETCH(bool, admin);
        QFETCH(QString, hint);
        m_rights.admin = admin;
        // Set in every row, so the wizard is refused even with rights and there is one box to look
        // at each time.
        m_application.running = true;
        if (asker)
            m_platform.adminLaunch = std::make_unique<AskingAdminLaunch>();
        Answers answers;
        ScopedMessageAnswer scoped(answers.answer());
        MyWizard wizard(system(), m_state);
        QCOMPARE(answers.informative, QStringList { hint });
    }

    void buttons()
    {
        MyWizard wizard(system(), m_state);
        const int scale = wizard.look().displayScale;
        // An unset or non-numeric EXPECTED_SCALE reads as 0, and the short conditional then takes
        // 100.
        QCOMPARE(scale, qEnvironmentVariableIntValue("EXPECTED_SCALE") ?: 100);
        // Integer division rounds down: at a scale of 150 the minimum is 112 by 37, not 112.5 by
        // 37.5, and the icon is 24 by 24.
        const QSize minimum(75 * scale / 100, 25 * scale / 100);
        const QSize icon(16 * scale / 100, 16 * scale / 100);
        // The finish button reads "&Continue" here because no job has started; accept() on the
        // action page turns it into "&Finish".
        const struct
        {
            QWizard::WizardButton which;
            const char *text;
        } expected[] = { { QWizard::BackButton, "&Back" }, { QWizard::NextButton, "&Next" },
            { QWizard::CancelButton, "Cancel" }, { QWizard::FinishButton, "&Continue" } };
        for (const auto &e : expected) {
            QAbstractButton *button = wizard.button(e.which);
            QCOMPARE(button->text(), QLatin1String(e.text));
            QCOMPARE(button->minimumSize(), minimum);
            QCOMPARE(button->iconSize(), icon);
            QVERIFY(!button->icon().isNull());
        }
        // family() returns the name that was asked for, so this holds even where the font is not
        // installed.
        QCOMPARE(wizard.font().family(), QStringLiteral("Segoe UI"));
        QCOMPARE(wizard.font().pointSize(), 9);
    }

    void minimumSize_data()
    {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("minimum");
        // Half of 1366 would be 683, so the narrow desktop gets 800 by 600 instead. Half of 1600
        // by 900 is 800 by 450, and that stands although 450 is below 600: the height has no floor
        // of its own.
        QTest::newRow("1366 wide") << QSize(1366, 768) << QSize(800, 600);
        QTest::newRow("1600 wide") << QSize(1600, 900) << QSize(800, 450);
        QTest::newRow("full hd") << QSize(1920, 1080) << QSize(960, 540);
    }

    void minimumSize()
    {
        QFETCH(QSize, desktop);
        QFETCH(QSize, minimum);
        QCOMPARE(MyWizard::minimumSizeFor(desktop), minimum);
    }

    void icons()
    {
        QIcon shell(QPixmap(8, 8));
        m_host.shellProgram = shell;
        MyWizard modern(system(), m_state);
        QVERIFY(!modern.look().classicIcons);
        // Copies of an icon share their cache key, so equal keys show that the host's icon itself
        // was handed through.
        QCOMPARE(modern.icon(SetupIconId::ShellProgram).cacheKey(), shell.cacheKey());
        QVERIFY(modern.icon(SetupIconId(8)).isNull());
        QVERIFY(modern.icon(SetupIconId(-1)).isNull());
        // This changes the version on the host that the first wizard uses as well. That wizard
        // must keep the look it was built with, or the two Ok pictures below would be the same.
        MyWizard classic(system(QOperatingSystemVersion::Windows7), m_state);
        QVERIFY(classic.look().classicIcons);
        QVERIFY(modern.icon(SetupIconId::Ok).pixmap(32).toImage()
            != classic.icon(SetupIconId::Ok).pixmap(32).toImage());
    }

    // A reply of 0 marks rows where no box may appear. A completed installation ignores the close
    // request too; it is left through accept(), as acceptClosesOnlyWhenDone() shows.
    void close_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("idle yes") << int(ProcessState::Idle) << int(QMessageBox::Yes) << true
                                  << true;
        QTest::newRow("idle no") << int(ProcessState::Idle) << int(QMessageBox::No) << true
                                 << false;
        QTest::newRow("processing") << int(ProcessState::Processing) << 0 << false << false;
        QTest::newRow("completed") << int(ProcessState::Completed) << 0 << false << false;
        QTest::newRow("aborted") << int(ProcessState::Aborted) << 0 << false << true;
    }

    void close()
    {
        QFETCH(int, state);
        QFETCH(int, reply);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        Answers answers;
        answers.reply = reply;
        ScopedMessageAnswer scoped(answers.answer());
        MyWizard wizard(system(), m_state);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        // Written after the wizard is up, so reject() has to look at the shared state at the
        // moment of the request.
        m_state.processState = ProcessState(state);

        // Cancel, Escape and the title bar all end in a close request.
        wizard.reject();
        QCOMPARE(!wizard.isVisible(), closed);
        QCOMPARE(answers.texts,
            asked
                ? QStringList { QStringLiteral("Are you sure you want to close the installer?\n") }
                : QStringList {});
        if (asked) {
            QCOMPARE(answers.icons, QList<QMessageBox::Icon> { QMessageBox::Question });
            QCOMPARE(answers.buttonTexts,
                (QStringList { QStringLiteral("&Yes"), QStringLiteral("&No") }));
        }
    }

    void continueStartsTheJobOnce()
    {
        MyWizard wizard(system(), m_state);
        goToActionPage(wizard);
        // Counts only what is emitted from now on, so it has to exist before accept().
        QSignalSpy runs(&wizard, &MyWizard::runInstaller);
        // Back and Next again must not connect the job twice.
        wizard.back();
        wizard.next();

        wizard.accept();
        // State and buttons change inside accept() itself, before the event loop runs again. That
        // closes the gap in which a second accept() could start another job.
        QCOMPARE(int(m_state.processState), int(ProcessState::Processing));
        QCOMPARE(wizard.button(QWizard::FinishButton)->text(), QStringLiteral("&Finish"));
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());
        QVERIFY(!wizard.button(QWizard::CancelButton)->isVisible());
        QCOMPARE(runs.count(), 0); // deferred, so the buttons are redrawn first
        QTRY_COMPARE(runs.count(), 1);
        // Accept while the job runs does nothing.
        wizard.accept();
        QCOMPARE(runs.count(), 1);
    }

    // Idle has no row, because accept() in that state starts the job.
    void acceptClosesOnlyWhenDone_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("closed");
        QTest::newRow("completed") << int(ProcessState::Completed) << true;
        QTest::newRow("aborted") << int(ProcessState::Aborted) << true;
        QTest::newRow("processing") << int(ProcessState::Processing) << false;
    }

    void acceptClosesOnlyWhenDone()
    {
        QFETCH(int, state);
        QFETCH(bool, closed);
        MyWizard wizard(system(), m_state);
        goToActionPage(wizard);
        m_state.processState = ProcessState(state);
        wizard.accept();
        QCOMPARE(!wizard.isVisible(), closed);
    }

    void actionPageButtons_data()
    {
        // Version and setup path decide together. An entry of 1.50 keeps Back and Finish, 2.00
        // with the running program's own path hides Back, and 2.10 hides both and moves the focus
        // to Cancel.
        QTest::addColumn<QStringList>("entry"); // the registered installation
        QTest::addColumn<bool>("backShown");
        QTest::addColumn<bool>("finishShown");
        QTest::addColumn<int>("focused");
        QTest::newRow("initial") << QStringList() << true << true << int(QWizard::FinishButton);
        QTest::newRow("upgrade") << QStringList { "Kelvaro", "1.50", "\"/opt/k/setup\"" } << true
                                 << true << int(QWizard::FinishButton);
        QTest::newRow("uninstall") << QStringList { "Kelvaro", "2.00", "\"/media/download/setup\"" }
                                   << false << true << int(QWizard::FinishButton);
        QTest::newRow("conflict") << QStringList { "Kelvaro", "2.10", "\"/opt/k/setup\"" } << false
                                  << false << int(QWizard::CancelButton);
    }

    void actionPageButtons()
    {
        QFETCH(QStringList, entry);
        QFETCH(bool, backShown);
        QFETCH(bool, finishShown);
        QFETCH(int, focused);
        // The initial row registers nothing and relies on the registry emptied by init(). The
        // other entries are filled up to six strings with empty ones, and must be in place before
        // the wizard is built.
        if (!entry.isEmpty())
            m_registry.install(QStringLiteral("Kelvaro"), entry + QStringList { "", "", "" });
        MyWizard wizard(system(), m_state);
        goToActionPage(wizard);
        QCOMPARE(wizard.button(QWizard::BackButton)->isVisible(), backShown);
        // A hidden Back button must be disabled as well; hiding alone does not pass.
        QCOMPARE(wizard.button(QWizard::BackButton)->isEnabled(), backShown);
        QCOMPARE(wizard.button(QWizard::FinishButton)->isVisible(), finishShown);
        // focusWidget() names the child that holds the window's focus even while the window is not
        // the active one, so the test does not depend on activation.
        QCOMPARE(wizard.focusWidget(), wizard.button(QWizard::WizardButton(focused)));
    }

    void parseVersion_data()
    {
        // The result is the major number times 100 plus exactly two minor digits: "10.50" gives 10
        // * 100 + 50 = 1050. Anything malformed gives 0, and so does "0.99", so 0 means no usable
        // version and valid ones start at 100.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        QTest::newRow("2.00") << "2.00" << 200;
        QTest::newRow("1.05") << "1.05" << 105;
        QTest::newRow("10.50") << "10.50" << 1050;
        QTest::newRow("12.34") << "12.34" << 1234;
        QTest::newRow("0.99") << "0.99" << 0;
        QTest::newRow("0.50") << "0.50" << 0;
        QTest::newRow("2.5") << "2.5" << 0;
        QTest::newRow("2.005") << "2.005" << 0;
        QTest::newRow("a.bc") << "a.bc" << 0;
        QTest::newRow("two dots") << "1.2.34" << 0;
        QTest::newRow("no dot") << "200" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign") << "-2.00" << 0;
    }

    void parseVersion()
    {
        QFETCH(QString, text);
        QFETCH(int, version);
        // The leading colons pick the free function, which this slot's own name would otherwise
        // hide.
        QCOMPARE(::parseVersion(text), version);
    }

    void formatVersion_data()
    {
        // From 100 up this reverses parseVersion(): 1005 splits into 10 and 5, and the 5 is padded
        // to "10.05". Lower numbers give an empty text, matching the parser's refusal of "0.99".
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "";
        QTest::newRow("99") << 99 << "";
        QTest::newRow("100") << 100 << "1.00";
        QTest::newRow("200") << 200 << "2.00";
        QTest::newRow("1005") << 1005 << "10.05";
        QTest::newRow("1234") << 1234 << "12.34";
    }

    void formatVersion()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(::formatVersion(version), text);
    }
};

// Creates a QApplication, which the widgets need. The moc include below is required because the
// Q_OBJECT class lives in a source file.
QTEST_MAIN(TestMyWizard)
#include "tst_mywizard.moc"
