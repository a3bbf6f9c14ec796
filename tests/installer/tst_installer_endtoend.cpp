// The real installer on the real Linux platform below a temporary system root: the built
// setup, kelvo and manuals installed, switched, upgraded, failing on a full disk, refused
// while kelvo runs, and uninstalled by the installed copy, which then removes itself.
#include "actionpage.h"
#include "fakeplatform.h"
#include "installengine.h"
#include "installjob.h"
#include "mywizard.h"
#include "newmsgbox.h"
#include "platform.h"
#include "polkitadminlaunch.h"
#include "seconduser.h"
#include "showmessage.h"
#include "uninstallentry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order is not alphabetical. Tests that compare with entriesOf() sort a copy first.
const QStringList kFiles { QStringLiteral("setup"), QStringLiteral("kelvo"),
    QStringLiteral("libkelvo_gui.so"), QStringLiteral("libkelvo_update.so"),
    QStringLiteral("kelvo_en.pdf"), QStringLiteral("kelvo_de.pdf") };
// Follows the success text directly, which already ends in a line break of its own.
const char kNoViewerWarning[] = "\n\nIt appears that you do not have a PDF viewer application "
                                "installed\nwhich is a prerequisite to display the user's manual.";

// A file that cannot be opened gives a marker text and not an empty array, so a missing file does
// not pass for an empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the parent folders as well, and replaces an existing file completely.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// Hidden and system entries are listed too, so leftover dot files and dangling links are seen. A
// folder that does not exist gives an empty list, the same as an empty folder.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The Exec line of a desktop entry, as written.
QString execOf(const QString &entry)
{
    for (const QByteArray &line : readAll(entry).split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    // Reached for a missing file too, as the marker text of readAll() has no such line. Callers
    // that compare two results have to rule out that both are empty.
    return QString();
}

int modeOf(const QString &path)
{
    // lstat() does not follow links, so a link reports its own mode. The mask keeps the permission
    // bits with setuid, setgid and sticky and drops the file type; -1 cannot equal an expected
    // mode.
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

struct Run
{
    // Stays -1 when the program does not start, crashes or runs out of time.
    int code = -1;
    QString output;
};

} // namespace

// The tests build on one another. Qt Test runs the slots in the order of their declaration:
// install() fills the system root, the following tests change, upgrade and disturb that
// installation, and the last one removes it. A later test run alone finds nothing installed.
class TestInstallerEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_base { QStringLiteral("/tmp/kelvaro-e2e-XXXXXX") };
    QTemporaryDir m_powerState;
    // Printed by the script that initTestCase() starts, and handed to the installed program
    // through its environment.
    QString m_busAddress;
    // Tells cleanupTestCase() whether there is something to stop, since initTestCase() can return
    // before the script has run.
    bool m_powerStarted = false;
    QString m_root; // KELVARO_ROOT, with a final '/'
    QString m_source; // the folder the installer is shipped in
    QString m_program; // the program folder
    QString m_data;
    QString m_menu;
    QString m_startup;
    QString m_pkexec; // stands in for the system's
    QString m_rule; // the polkit action of the installed setup
    std::unique_ptr<Platform> m_platform; // the real one, but for the rights and the program
    // Shared with the wizard under test: the wizard writes its progress here and runAsUser() waits
    // on it.
    InstallState m_state;
    // The texts of the message boxes, in order. They add up over the tests, so a test that
    // compares them clears the list first.
    QStringList m_messages;

    // The platform for a wizard started as runningProgram, with a fresh state.
    Platform &system(const QString &runningProgram)
    {
        // The path of the running program decides what the wizard does: setup in the download
        // folder installs or upgrades, setup in the program folder uninstalls.
        plantFake<FakeRunningProgram>(m_platform->program).path = runningProgram;
        // Assigned in place, so a reference to m_state that the caller passes along refers to the
        // reset object.
        m_state = InstallState();
        return *m_platform;
    }

    static ActionPage *actionPage(MyWizard &wizard)
    {
        return qobject_cast<ActionPage *>(wizard.page(MyWizard::ActionPageId));
    }

    static QString status(MyWizard &wizard) { return actionPage(wizard)->form().title2->text(); }

    // Shows the wizard, agrees to the licence where it asks, and runs the job with Continue.
    void runAsUser(MyWizard &wizard, bool licence, const std::function<void()> &onActionPage = {})
    {
        wizard.show();
        // The clicks below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        if (licence) {
            QCOMPARE(wizard.currentId(), int(MyWizard::LicensePageId));
            QAbstractButton *next = wizard.button(QWizard::NextButton);
            QVERIFY(!next->isEnabled());
            auto *agreed = wizard.currentPage()->findChild<QCheckBox *>();
            QVERIFY(agreed);
            // The click goes to the left edge at half height, where the check box has its
            // indicator. The widget can be wider than its text, and a click in its middle could
            // then miss.
            QTest::mouseClick(agreed, Qt::LeftButton, {}, QPoint(2, agreed->height() / 2));
            QTRY_VERIFY(next->isEnabled());
            QTest::mouseClick(next, Qt::LeftButton);
        }
        QTRY_COMPARE(wizard.currentId(), int(MyWizard::ActionPageId));
        // Called while the page still announces what will happen, before the click that starts the
        // job.
        if (onActionPage)
            onActionPage();
        // The button that starts the job sits in the wizard's Finish position.
        QAbstractButton *continueButton = wizard.button(QWizard::FinishButton);
        QVERIFY(continueButton->isEnabled());
        QTest::mouseClick(continueButton, Qt::LeftButton);
        // Waits for either end of the job, so a failed one returns at once and not after a minute.
        // Which of the two it was is left for the caller to check.
        QTRY_VERIFY_WITH_TIMEOUT(m_state.processState == ProcessState::Completed
                || m_state.processState == ProcessState::Aborted,
            60000);
    }

    Run runInstalledKelvo(const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_busAddress);
        QProcess kelvo;
        kelvo.setProcessEnvironment(env);
        // Errors and normal output arrive together, so a failed check can print both.
        kelvo.setProcessChannelMode(QProcess::MergedChannels);
        kelvo.start(m_program + QLatin1String("kelvo"), arguments);
        Run run;
        // A timeout or a crash keeps the code at -1; whatever was printed until then is still
        // collected.
        if (kelvo.waitForFinished(30000) && kelvo.exitStatus() == QProcess::NormalExit)
            run.code = kelvo.exitCode();
        run.output = QString::fromLocal8Bit(kelvo.readAll());
        return run;
    }

    // The fields come in a fixed order: name, version, uninstall command, publisher and two
    // addresses. Tests pick the version with value(1) and the command with value(2). Without an
    // entry the list is empty.
    QStringList entry() const
    {
        return UninstallEntry::read(*m_platform->uninstall, QStringLiteral("Kelvaro"));
    }

    void setDisplayVersion(const QString &version)
    {
        // The entry has to exist already; this changes one value of it.
        std::unique_ptr<UninstallKey> key
            = m_platform->uninstall->openKey(QStringLiteral("Kelvaro"));
        QVERIFY(key);
        QVERIFY(key->setString(QStringLiteral("DisplayVersion"), version));
    }

    // An installed copy as an older installer left it: marked manuals, version 1.50.
    void markInstalledCopyOld()
    {
        // Old and new version are otherwise the same files. The altered manuals are what lets a
        // test see whether the files were replaced or kept.
        for (const QString &manual :
            { QStringLiteral("kelvo_en.pdf"), QStringLiteral("kelvo_de.pdf") })
            QVERIFY(writeAll(m_program + manual, "old manual " + manual.toUtf8()));
        setDisplayVersion(QStringLiteral("1.50"));
    }

    // Callers use the positions: 0 starts the program from the menu, 1 uninstalls, 2 opens the
    // manual and 3 starts the program at logon.
    QStringList linkFiles() const
    {
        return { m_menu + QLatin1String("Kelvaro.desktop"),
            m_menu + QLatin1String("Uninstall Kelvaro.desktop"),
            m_menu + QLatin1String("User's Manual.desktop"),
            m_startup + QLatin1String("Kelvaro.desktop") };
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void install();
    void installedSwitch();
    void upgrade();
    void diskFullKeepsTheOldVersion();
    void upgradeKilledAfterEachStep();
    void runningApplicationRefuses();
    void uninstallWithTheInstalledCopy();
};

void TestInstallerEndToEnd::initTestCase()
{
    QVERIFY(m_base.isValid() && m_powerState.isValid());
    // Other users reach the data folder through it (the access test below).
    QVERIFY(QFile::setPermissions(m_base.path(),
        QFile::permissions(m_base.path()) | QFile::ExeGroup | QFile::ExeOther | QFile::ReadGroup
            | QFile::ReadOther));
    m_root = m_base.path() + QLatin1String("/root/");
    m_source = m_base.path() + QLatin1String("/download/");
    const QString tmp = m_base.path() + QLatin1String("/tmp");
    QVERIFY(QDir().mkpath(m_root) && QDir().mkpath(m_source) && QDir().mkpath(tmp));
    // These have to be set before createPlatform() and before the first child process, which
    // inherits them. They lead the installer, temporary files and the search for desktop entries
    // into the test's own folders, so a viewer installed on the machine does not count.
    qputenv("KELVARO_ROOT", m_root.toUtf8());
    qputenv("TMPDIR", tmp.toUtf8());
    qputenv("XDG_DATA_HOME", (m_base.path() + QLatin1String("/home-data")).toUtf8());
    qputenv("XDG_DATA_DIRS", (m_base.path() + QLatin1String("/data-dirs")).toUtf8());
    // The tests compare English texts and expect the English manual in the menu.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Stands in for the user: the text is noted and the box is answered with its first button, so
    // no test waits for a click.
    setMessageAnswer([this](NewMsgBox *box) {
        m_messages << box->text();
        return int(box->standardButton(box->buttons().value(0)));
    });

    // The folder the installer is shipped in, as the build collects it.
    for (const QString &name : kFiles) {
        const QString from = QStringLiteral(KELVARO_DIST_DIR "/") + name;
        QVERIFY2(QFile::copy(from, m_source + name), qPrintable(from));
        // install() reads these permissions to decide which installed files have to be 0755.
        QVERIFY(QFile::setPermissions(m_source + name, QFileInfo(from).permissions()));
    }
    m_program = m_root + QLatin1String("opt/Ostrafen Engineering/kelvo/");
    m_data = m_root + QLatin1String("var/lib/Ostrafen Engineering/kelvo/");
    m_menu = m_root + QLatin1String("usr/local/share/applications/Ostrafen Engineering/Kelvaro/");
    m_startup = m_root + QLatin1String("etc/xdg/autostart/");
    m_rule = m_root
        + QLatin1String("usr/share/polkit-1/actions/com.ostrafenengineering.kelvaro.setup.policy");
    m_pkexec = m_base.path() + QLatin1String("/bin/pkexec");
    // Runs its arguments as they are. The quotes around $@ keep a path with a space in one piece,
    // which the program folder needs.
    QVERIFY(writeAll(m_pkexec, "#!/bin/sh\nexec \"$@\"\n"));
    QVERIFY(QFile::setPermissions(m_pkexec, QFile::ReadOwner | QFile::ExeOwner));

    m_platform = createPlatform();
    // The one question the test answers itself.
    plantFake<FakeAdminRights>(m_platform->rights);
    // The launcher gets the temporary root and the script above, so the links it leads to name
    // that script and not the system's own tool.
    m_platform->adminLaunch = std::make_unique<PolkitAdminLaunch>(m_root, m_pkexec);

    QProcess env;
    env.start(QStringLiteral("bash"),
        { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("start"), m_powerState.path() });
    QVERIFY(env.waitForFinished(60000));
    m_powerStarted = env.exitCode() == 0;
    QVERIFY2(m_powerStarted, env.readAllStandardError().constData());
    const QString out = QString::fromLocal8Bit(env.readAllStandardOutput()).trimmed();
    // Checked before the split, so other output of the script is not taken for an address.
    QVERIFY(out.startsWith(QLatin1String("DBUS_SYSTEM_BUS_ADDRESS=")));
    // Takes everything after the first '=' because the address can hold more of them:
    // NAME=unix:path=/x gives unix:path=/x.
    m_busAddress = out.section(u'=', 1);
}

void TestInstallerEndToEnd::cleanupTestCase()
{
    // The handler captured this object, so it must not remain set after the tests.
    setMessageAnswer(nullptr);
    if (m_powerStarted)
        QProcess::execute(QStringLiteral("bash"),
            { QStringLiteral(POWER_ENV_SCRIPT), QStringLiteral("stop"), m_powerState.path() });
}

void TestInstallerEndToEnd::install()
{
    // The widest umask: nothing setup makes may take it.
    const mode_t oldMask = ::umask(0);
    MyWizard wizard(system(m_source + QLatin1String("setup")), m_state);
    runAsUser(wizard, true);
    ::umask(oldMask);
    // Compared as int so that a failure prints both numbers.
    QCOMPARE(int(m_state.processState), int(ProcessState::Completed));
    // The XDG folders are still empty, so no viewer is found and the warning follows the success
    // text.
    QCOMPARE(status(wizard),
        QStringLiteral("» Initial Installation «\nProcess completed successfully.\n")
            + QLatin1String(kNoViewerWarning));
    QVERIFY(m_messages.isEmpty());

    // The five files as shipped, programs executable, times kept.
    QStringList names = kFiles;
    names.sort();
    // The comparison of the whole folder also shows that no temporary or backup file stayed
    // behind.
    QCOMPARE(entriesOf(m_program), names);
    for (const QString &name : kFiles) {
        const QFileInfo installed(m_program + name);
        QCOMPARE(readAll(installed.filePath()), readAll(m_source + name));
        QCOMPARE(installed.lastModified(), QFileInfo(m_source + name).lastModified());
        QCOMPARE(installed.isExecutable(), !name.endsWith(QLatin1String(".pdf")));
    }

    // Folders and programs 0755, everything else 0644; only the data folder is open to all.
    QDirIterator all(m_root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    int checked = 0;
    while (all.hasNext()) {
        const QString path = all.next();
        // The iterator gives folders without a final slash, m_data has one. Just the data folder
        // itself is passed over here, as its access is tested separately below.
        if (path == m_data.chopped(1))
            continue;
        const QFileInfo info(path);
        QVERIFY2(!info.isSymLink(), qPrintable(path));
        // A file counts as a program if it has a shipped name and is executable in the download
        // folder.
        const bool program = info.isDir()
            || (kFiles.contains(info.fileName())
                && QFileInfo(m_source + info.fileName()).isExecutable());
        QCOMPARE(modeOf(path), program ? 0755 : 0644);
        ++checked;
    }
    // Without this count the loop would also succeed on an empty root.
    QVERIFY(checked > 20);

    // The data folder: empty, and what one user makes there another may change.
    QCOMPARE(entriesOf(m_data), QStringList());
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // Changing to another user needs root. The two user numbers are given no extra groups, so
    // neither gets in through a group of the test's own user.
    if (geteuid() == 0 && !setpriv.isEmpty()) {
        const auto runAs = [&](int uid, const QString &command) {
            return QProcess::execute(setpriv,
                { QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(uid),
                    QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"),
                    QStringLiteral("-c"), command });
        };
        const QString probe = m_data + QLatin1String("probe");
        // With umask 077 a file would normally be closed to others. The second user can append
        // only if the data folder passes its own access on to new files.
        QCOMPARE(runAs(4242, "umask 077; echo first > '" + probe + "'"), 0);
        QCOMPARE(runAs(4343, "echo second >> '" + probe + "'"), 0);
        QCOMPARE(readAll(probe), QByteArray("first\nsecond\n"));
        // Removed again, so that the later tests find the data folder as the installer left it.
        QVERIFY(QFile::remove(probe));
    } else {
        qWarning("not root or no setpriv: the data folder's access for other users is unchecked");
    }

    // The four entries, valid and naming the installed files.
    QCOMPARE(entriesOf(m_menu),
        (QStringList { "Kelvaro.desktop", "Uninstall Kelvaro.desktop", "User's Manual.desktop" }));
    const QString validate
        = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test; leaving the check out would hide invalid entries.
    QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is missing");
    for (const QString &link : linkFiles()) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, { link });
        QVERIFY(check.waitForFinished());
        QVERIFY2(check.exitCode() == 0, qPrintable(link + ": " + check.readAll()));
    }
    // The path contains a space, so the Exec line has to quote it.
    const QString kelvo = u'"' + m_program + QLatin1String("kelvo\"");
    QCOMPARE(execOf(linkFiles().at(0)), kelvo);
    QCOMPARE(execOf(linkFiles().at(3)), kelvo);
    QCOMPARE(execOf(linkFiles().at(1)),
        u'"' + m_pkexec + QLatin1String("\" \"") + m_program + QLatin1String("setup\""));
    QCOMPARE(execOf(linkFiles().at(2)),
        QLatin1String("xdg-open \"") + m_program + QLatin1String("kelvo_en.pdf\""));
    // pkexec finds the action by this path, so it has to be the very file named in the uninstall
    // link, here without quotes.
    QVERIFY(readAll(m_rule).contains("<annotate key=\"org.freedesktop.policykit.exec.path\">"
        + m_program.toUtf8() + "setup</annotate>"));

    QCOMPARE(entry(),
        (QStringList { "Kelvaro", "2.00", u'"' + m_program + QLatin1String("setup\""),
            "Ostrafen Engineering", Product::companyUrl(), Product::companyUrl() }));
}

void TestInstallerEndToEnd::installedSwitch()
{
    // The installed program and the installer agree on the data folder.
    QVERIFY(writeAll(m_data + QLatin1String("kelvo.ini"),
        "[Profiles]\n1\\uuid={68e9bd26-284b-52b8-9c2a-2be08773c47e}\n"
        "2\\uuid={f2875d9e-50dc-55a1-a584-ed0ff7276422}\n"
        "3\\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}\n"
        "4\\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}\nsize=4\n"));
    // The program is not told where its data folder is. It has to find the settings just written
    // there, or the switch has no profiles to work with.
    const Run run = runInstalledKelvo({ QStringLiteral("/red") });
    QVERIFY2(run.code == 0, qPrintable(run.output));
    // The file holds exactly these three bytes, without a line break.
    QCOMPARE(readAll(m_data + QLatin1String("kelvo.ctl")), QByteArray("RED"));
}

void TestInstallerEndToEnd::upgrade()
{
    markInstalledCopyOld();
    // The settings written by the previous test stand for user data that an upgrade may not touch.
    const QByteArray settings = readAll(m_data + QLatin1String("kelvo.ini"));
    // A PDF viewer now: no warning.
    QVERIFY(writeAll(m_base.path() + QLatin1String("/home-data/applications/viewer.desktop"),
        "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"
        "MimeType=application/pdf;\n"));

    MyWizard wizard(system(m_source + QLatin1String("setup")), m_state);
    bool announced = false;
    runAsUser(wizard, true, [&] {
        // Searches every label of the page, so the test does not depend on which one holds the
        // sentence.
        for (const QLabel *label : wizard.currentPage()->findChildren<QLabel *>())
            announced |= label->text().contains(
                QLatin1String("Application version 1.50 will be upgraded to version 2.00."));
    });
    QVERIFY(announced);
    // With the viewer entry in place the text ends after the success line.
    QCOMPARE(status(wizard),
        QStringLiteral("» Upgrade Installation «\nProcess completed successfully.\n"));

    for (const QString &name : kFiles)
        QCOMPARE(readAll(m_program + name), readAll(m_source + name));
    // The backup would stand beside the program folder, under the same name with .backup added.
    QVERIFY(!QFileInfo::exists(m_program.chopped(1) + QLatin1String(".backup")));
    QCOMPARE(readAll(m_data + QLatin1String("kelvo.ini")), settings);
    QCOMPARE(entriesOf(m_menu),
        (QStringList { "Kelvaro.desktop", "Uninstall Kelvaro.desktop", "User's Manual.desktop" }));
    QCOMPARE(entriesOf(m_startup), QStringList { "Kelvaro.desktop" });
    QCOMPARE(entry().value(1), "2.00");
}

void TestInstallerEndToEnd::diskFullKeepsTheOldVersion()
{
    markInstalledCopyOld();
    // Taken after the copy was marked as old, so it holds the altered manuals that have to
    // survive.
    QMap<QString, QByteArray> before;
    for (const QString &name : kFiles)
        before.insert(name, readAll(m_program + name));

    // The disk fills up below kelvo's size: every larger file stops half way.
    struct rlimit old
    {
    };
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Half the size of the main program: files below that can still be copied, the program itself
    // cannot, so the job fails partway through its files.
    const rlim_t limit = rlim_t(QFileInfo(m_source + QLatin1String("kelvo")).size() / 2);
    // Ignored so that a write beyond the limit fails with an error; the default action would end
    // the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old;
    // The hard limit is left alone, which allows the old value to be set again below.
    full.rlim_cur = limit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    // The results are carried out of the block, since the wizard is gone when they are compared.
    // The two flags start with the opposite of what is expected.
    ProcessState state;
    QString text;
    bool cancelShown = false;
    bool finishShown = true;
    {
        MyWizard wizard(system(m_source + QLatin1String("setup")), m_state);
        runAsUser(wizard, true);
        // The limit holds for the whole process, so it is lifted as soon as the job has ended and
        // before anything else is written.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        state = m_state.processState;
        text = status(wizard);
        cancelShown = wizard.button(QWizard::CancelButton)->isVisible();
        finishShown = wizard.button(QWizard::FinishButton)->isVisible();
    }
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    QCOMPARE(int(state), int(ProcessState::Aborted));
    QCOMPARE(text,
        QStringLiteral("» Upgrade Installation «\nProcess failed, error code (3)\n"
                       "Please call support to resolve this issue.\n"));
    // After a failure there is nothing to continue: the Finish button disappears and Cancel is the
    // way out.
    QVERIFY(cancelShown);
    QVERIFY(!finishShown);

    // The old version as it was: files, no backup or partial file, entry and links.
    QStringList names = kFiles;
    names.sort();
    // Partial files would be listed here even if hidden.
    QCOMPARE(entriesOf(m_program), names);
    for (const QString &name : kFiles)
        QCOMPARE(readAll(m_program + name), before.value(name));
    QVERIFY(!QFileInfo::exists(m_program.chopped(1) + QLatin1String(".backup")));
    // The version in the entry still matches the files that were kept.
    QCOMPARE(entry().value(1), "1.50");
    for (const QString &link : linkFiles())
        QVERIFY2(QFileInfo::exists(link), qPrintable(link));
    // The files are not just equal to the old ones but also start and do their work.
    const Run run = runInstalledKelvo({ QStringLiteral("/green") });
    QVERIFY2(run.code == 0, qPrintable(run.output));
    // Green is the absence of a control file.
    QVERIFY(!QFileInfo::exists(m_data + QLatin1String("kelvo.ctl")));
    // Undoes the mark in the entry. The manuals keep their old contents.
    setDisplayVersion(QStringLiteral("2.00"));
}

// Killed after any step, an upgrade leaves a program that the menu and the logon start; the
// next run completes it.
void TestInstallerEndToEnd::upgradeKilledAfterEachStep()
{
    // The engine is built here without the wizard. These are plain pointers; the objects stay with
    // m_platform, which outlives every run below.
    EngineSystem parts;
    parts.folders = m_platform->folders.get();
    parts.transfer = m_platform->transfer.get();
    parts.placement = m_platform->placement.get();
    parts.tree = m_platform->tree.get();
    parts.links = m_platform->links.get();
    parts.access = m_platform->access.get();
    parts.pdf = m_platform->pdf.get();
    parts.adminLaunch = m_platform->adminLaunch.get();
    const auto upgrade = [&](const InstallJob::StepHook &hook) {
        // Each run gets a new engine, state and job, as a newly started installer would, so
        // nothing but the disk and the entry carries over.
        InstallEngine engine(parts);
        engine.setUninstallRegistry(m_platform->uninstall.get());
        InstallState state;
        state.installMode = InstallMode::Upgrade;
        state.processState = ProcessState::Processing;
        state.sourceFolder = m_source;
        state.programFolder = m_program;
        state.dataFolder = m_data;
        InstallJob job(&engine, state, m_source + QLatin1String("setup"));
        // The hook is called with a step and ends the job by returning false. An empty hook lets
        // the job run to its end.
        job.setStepHook(hook);
        return job.run();
    };

    const QString menuExec = execOf(m_menu + QLatin1String("Kelvaro.desktop"));
    const QString startupExec = execOf(m_startup + QLatin1String("Kelvaro.desktop"));
    // execOf() gives an empty string for a missing entry. This rules out that the comparisons in
    // the loop succeed on two empty strings.
    QVERIFY(menuExec.contains(m_program + QLatin1String("kelvo")));
    // Each round starts on what the stopped run before it left behind, so the upgrade also has to
    // cope with remains of an earlier one.
    for (const InstallJob::Step stop : { InstallJob::Step::StagingMade, InstallJob::Step::Staged,
             InstallJob::Step::Swapped, InstallJob::Step::Announced }) {
        markInstalledCopyOld();
        // Returns true for the other steps and false for the chosen one, which ends the job right
        // after it.
        QCOMPARE(
            upgrade([stop](InstallJob::Step step) { return step != stop; }), InstallJob::Stopped);
        // A forced level for the switch to drop; green is the absence of the control file.
        QVERIFY(writeAll(m_data + QLatin1String("kelvo.ctl"), "RED"));
        // The installed program has to start from its usual path at this point, whichever step was
        // the last.
        const Run run = runInstalledKelvo({ QStringLiteral("/green") });
        QVERIFY2(run.code == 0,
            qPrintable(QStringLiteral("after step %1: %2").arg(int(stop)).arg(run.output)));
        QVERIFY(!QFileInfo::exists(m_data + QLatin1String("kelvo.ctl")));
        QCOMPARE(execOf(m_menu + QLatin1String("Kelvaro.desktop")), menuExec);
        QCOMPARE(execOf(m_startup + QLatin1String("Kelvaro.desktop")), startupExec);
        // The version is left open here because it depends on the step; the uninstall command has
        // to be valid after each of them.
        QCOMPARE(entry().value(2), QLatin1Char('"') + m_program + QLatin1String("setup\""));
    }

    // A run without a hook completes the upgrade over the remains of the last stop and returns 0.
    QCOMPARE(upgrade({}), 0);
    for (const QString &name : kFiles)
        QCOMPARE(readAll(m_program + name), readAll(m_source + name));
    // Just the program folder is left, so staging and backup folders beside it are gone.
    QCOMPARE(
        entriesOf(m_root + QLatin1String("opt/Ostrafen Engineering/")), QStringList { "kelvo" });
    QCOMPARE(entry().value(1), "2.00");
}

void TestInstallerEndToEnd::runningApplicationRefuses()
{
    const QByteArray kelvoBefore = readAll(m_program + QLatin1String("kelvo"));
    const QString refusal = QStringLiteral(
        "The Kelvaro application is currently active.\nPlease exit it, then restart this "
        "installer.");

    // Any user may run a program named kelvo elsewhere: setup goes ahead.
    const QString fake = m_base.path() + QLatin1String("/running/kelvo");
    QVERIFY(QDir().mkpath(QFileInfo(fake).path()));
    // Another program under the same file name, outside the program folder. It sleeps long enough
    // to be running during the check.
    QVERIFY(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), fake));
    QProcess renamed;
    renamed.start(fake, { QStringLiteral("60") });
    QVERIFY(renamed.waitForStarted());
    // Cleared so that the lists compared below hold only what the two wizards report.
    m_messages.clear();
    {
        MyWizard wizard(system(m_source + QLatin1String("setup")), m_state);
        // The constructor alone makes the check; the wizard is not shown. Idle means that it found
        // no reason to refuse.
        QCOMPARE(int(m_state.processState), int(ProcessState::Idle));
        QVERIFY(m_messages.isEmpty());
    }
    renamed.kill();
    renamed.waitForFinished();

    // The installed kelvo itself, in its own session so it finds no other instance.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_busAddress);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The program needs no display this way.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess running;
    running.setProcessEnvironment(env);
    // Its output goes to the test's own output and does not have to be read from here.
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.start(m_program + QLatin1String("kelvo"), QStringList());
    QVERIFY(running.waitForStarted());
    {
        MyWizard wizard(system(m_source + QLatin1String("setup")), m_state);
        // Refused in the constructor already, with one message and no job started.
        QCOMPARE(int(m_state.processState), int(ProcessState::Aborted));
        QCOMPARE(m_messages, QStringList { refusal });
    }
    // The refusal leaves the running program alone; it is the test that ends it.
    QCOMPARE(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
    QCOMPARE(readAll(m_program + QLatin1String("kelvo")), kelvoBefore);
    QCOMPARE(entry().value(1), "2.00");
}

void TestInstallerEndToEnd::uninstallWithTheInstalledCopy()
{
    // Planted where the script is written: neither may be run, followed or removed.
    const QString tmp = qEnvironmentVariable("TMPDIR");
    QVERIFY(writeAll(tmp + QLatin1String("/__uninst.bat"), "planted"));
    const QString victim = m_base.path() + QLatin1String("/victim");
    QVERIFY(writeAll(victim, "kept"));
    // Writing to this name would follow the link and overwrite the file that it leads to.
    QVERIFY(QFile::link(victim, tmp + QLatin1String("/kelvaro-uninstall.sh")));
    // Planted in the data folder by another user: links at two depths to root's folder.
    const QString victimFolder = m_base.path() + QLatin1String("/victim-folder");
    QVERIFY(writeAll(victimFolder + QLatin1String("/shadow"), "root:secret"));
    // Makes one link directly in the data folder and one inside a new subfolder. m_data ends in a
    // slash, so '%2link' is a path inside it. Both values are filled in by one call, so a percent
    // sign in a path is not taken for a placeholder.
    const QString plant
        = QStringLiteral("ln -s '%1' '%2link' && mkdir '%2d' && ln -s '%1' '%2d/link'")
              .arg(victimFolder, m_data);
    // Where a second user is not available the links are made by the test's own user, so the
    // removal is still tested against them.
    const int planted = SecondUser::skipReason().isEmpty()
        ? SecondUser::run(plant)
        : QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), plant });
    QCOMPARE(planted, 0);

    // Held by pointer because the test has to destroy the wizard at a chosen moment. Its program
    // path is the installed setup, which makes it an uninstall.
    auto wizard = std::make_unique<MyWizard>(system(m_program + QLatin1String("setup")), m_state);
    wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
    // No licence to agree to, nothing to go back to.
    QCOMPARE(wizard->currentId(), int(MyWizard::ActionPageId));
    QVERIFY(!wizard->button(QWizard::BackButton)->isVisible());
    runAsUser(*wizard, false);
    QCOMPARE(status(*wizard),
        QStringLiteral("» Uninstall Process «\nProcess completed successfully.\n"));

    QVERIFY(!QFileInfo::exists(m_root + QLatin1String("var/lib/Ostrafen Engineering")));
    // The folders that belong to the system stay; removal ends at the folder the installer had
    // added below them.
    QVERIFY(QFileInfo(m_root + QLatin1String("var/lib")).isDir());
    QVERIFY(!QFileInfo::exists(
        m_root + QLatin1String("usr/local/share/applications/Ostrafen Engineering")));
    QCOMPARE(entriesOf(m_startup), QStringList());
    QVERIFY(!QFileInfo::exists(m_rule));
    QVERIFY(entry().isEmpty());
    // Taken while the wizard still exists, as the list that the temporary folder has to return to.
    const QStringList tmpBefore = entriesOf(tmp);

    wizard.reset();
    // The installed setup cannot finish removing its own folder while it is in use. The rest
    // happens after the wizard is gone and outside this process, so the test polls for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QFileInfo::exists(m_root + QLatin1String("opt/Ostrafen Engineering")), 10000);
    QVERIFY(QFileInfo(m_root + QLatin1String("opt")).isDir());
    // The script removed itself; what was planted stays as it was.
    QTRY_COMPARE(entriesOf(tmp), tmpBefore);
    QCOMPARE(readAll(tmp + QLatin1String("/__uninst.bat")), QByteArray("planted"));
    // Still a link, so it was neither replaced nor removed, and the text behind it is compared
    // next.
    QVERIFY(QFileInfo(tmp + QLatin1String("/kelvaro-uninstall.sh")).isSymLink());
    QCOMPARE(readAll(victim), QByteArray("kept"));
    // Removing the data folder took the links away without going through them.
    QCOMPARE(readAll(victimFolder + QLatin1String("/shadow")), QByteArray("root:secret"));
}

QTEST_MAIN(TestInstallerEndToEnd)
#include "tst_installer_endtoend.moc"
