/*
 * Runs the installer's window: it checks whether setup may run at all, creates the two pages and
 * controls buttons and closing by the process state. A refusal is shown by the constructor, which
 * makes no engine then and sets the state to Aborted. Otherwise the state is Idle until the button
 * on the action page is pressed; accept makes it Processing and has runInstaller emitted from the
 * event loop. Once the state is Completed or Aborted, accept ends the wizard, and its destructor
 * starts the self-removal if one is pending.
 */
#include "mywizard.h"

#include "actionpage.h"
#include "displayscale.h"
#include "icontheme.h"
#include "installdetection.h"
#include "installengine.h"
#include "licensepage.h"
#include "platform.h"
#include "selfremoval.h"
#include "setupcontext.h"
#include "systemuifont.h"
#include "uninstallentry.h"
#include "wizardmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

namespace {

// The parts of the platform the engine works through.
EngineSystem engineSystem(const Platform &platform)
{
    // These pointers are borrowed: the platform stays the owner and must outlive the engine. A
    // part the platform does not have is passed on as null.
    EngineSystem parts;
    parts.folders = platform.folders.get();
    parts.transfer = platform.transfer.get();
    parts.placement = platform.placement.get();
    parts.tree = platform.tree.get();
    parts.links = platform.links.get();
    parts.access = platform.access.get();
    parts.pdf = platform.pdf.get();
    parts.adminLaunch = platform.adminLaunch.get();
    return parts;
}

} // namespace

MyWizard::MyWizard(Platform &platform, InstallState &state)
    : QWizard(nullptr)
    , m_platform(platform)
    , m_state(state)
{
    // The platform's answer goes first, and Qt's is the fallback. Detection compares this path
    // with the registered uninstaller, so it decides whether this run uninstalls.
    m_runningProgram = platform.program ? platform.program->filePath() : QString();
    if (m_runningProgram.isEmpty())
        m_runningProgram = QCoreApplication::applicationFilePath();
    // Without a host part Windows 10 is assumed, which lets the version check in refusal pass.
    const QOperatingSystemVersion windowsVersion = platform.host
        ? platform.host->windowsVersion()
        : QOperatingSystemVersion(QOperatingSystemVersion::Windows10);
    // The look has to be complete before setUpButtons and the pages, which take their sizes and
    // icons from it.
    m_look.displayScale = screenDisplayScale();
    m_look.classicIcons = osDefaultThemeFor(windowsVersion) == IconTheme::Classic;
    if (platform.host)
        m_look.explorerIcon = platform.host->shellProgramIcon();

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    setFont(fixedUiFont(windowsVersion));

    // Asked before this wizard has a title or a window, so only another installer is found.
    const bool otherInstaller = platform.installerLock
        && !platform.installerLock->acquire(QLatin1String(Product::setupTitle));
    setWindowTitle(QLatin1String(Product::setupTitle));

    setUpButtons();

    // The virtual geometry spans the screens of the whole desktop. With no screen, the substitute
    // size leads to the 800 by 600 minimum.
    const QRect desktop = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->virtualGeometry()
        : QRect(0, 0, 1024, 768);
    setMinimumSize(minimumSizeFor(desktop.size()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    adjustSize();

    // The engine exists only for an installer that may run; the pages are told either way.
    const QString refused = refusal(otherInstaller, windowsVersion);
    if (refused.isEmpty()) {
        m_engine = std::make_unique<InstallEngine>(engineSystem(platform));
        m_engine->setUninstallRegistry(platform.uninstall.get());
    }
    const SetupContext context { state, m_engine.get(), platform.folders.get(), m_runningProgram,
        m_look };
    setPage(LicensePageId, new LicensePage(context));
    auto *actionPage = new ActionPage(context);
    setPage(ActionPageId, actionPage);
    connect(this, &MyWizard::runInstaller, actionPage, &ActionPage::runJob);
    setStartId(LicensePageId);
    connect(this, &QWizard::currentIdChanged, this, &MyWizard::onCurrentIdChanged);

    if (!refused.isEmpty()) {
        showMessage(QMessageBox::Critical, refused, rightsHint(refused));
        state.processState = ProcessState::Aborted;
        // accept closes the wizard only in the state Aborted or Completed, so the state is set
        // first. The timer delays the call until main has shown the window and started the loop
        // that this is to end.
        QTimer::singleShot(0, this, &MyWizard::accept);
        return;
    }
    state.processState = ProcessState::Idle;
    // These stay 0 until the licence page is prepared, and beyond that in an uninstaller.
    state.installedVersion = 0;
    state.setupVersion = 0;
}

// Runs while main's platform and state still exist and before the member m_engine is destroyed, so
// all that the script needs is still there.
MyWizard::~MyWizard()
{
    // After an uninstallation the installer's own copy and its folder go once it has ended;
    // the program folder is still what the job worked on.
    if (m_state.selfRemovalPending && m_engine && m_platform.scripts)
        SelfRemoval::run(*m_engine, *m_platform.scripts, m_state.programFolder);
}

// Gives the first reason against running, or an empty string when setup may go on. The constructor
// passes in the result for another installer, because the lock has to be asked before the window
// has its title.
QString MyWizard::refusal(bool otherInstaller, const QOperatingSystemVersion &windowsVersion) const
{
    const Platform &system = m_platform;
    if (otherInstaller)
        return tr("Another instance of this installer application is already running!");
    // Windows Vista is version 6.0 and passes; 5.1 does not.
    if (windowsVersion < QOperatingSystemVersion(QOperatingSystemVersion::Windows, 6, 0))
        return tr(
            "The minimum Windows version required to\ninstall this application is Windows Vista!");
    // A platform without a rights part is treated like a user without administrator rights.
    if (!system.rights || !system.rights->isAdministrator())
        return tr("You need administrator rights to run this installer application!");
    // The program this installer would replace: the registered copy, else the one in the
    // folder it installs to. A program of that name elsewhere is none of its business.
    const QStringList entry = system.uninstall
        ? UninstallEntry::read(*system.uninstall, QLatin1String(Product::productName))
        : QStringList();
    // The engine does not exist yet, so the entry comes straight from the platform's registry. The
    // detected folder ends with '/', so the program's name can simply follow.
    const QString program
        = detectInstallation(entry, m_runningProgram, system.folders.get()).programFolder
        + QLatin1String(Product::shortName);
    if (system.application
        && system.application->isRunning(QLatin1String(Product::productName), program))
        return tr(
            "The %1 application is currently active.\nPlease exit it, then restart this installer.")
            .arg(QLatin1String(Product::productName));
    return QString();
}

QString MyWizard::rightsHint(const QString &refused) const
{
    const AdminLaunch *adminLaunch = m_platform.adminLaunch.get();
    // The reason is recognised by its text, so this sentence has to stay the same as the one in
    // refusal.
    if (!adminLaunch || m_runningProgram.isEmpty()
        || refused != tr("You need administrator rights to run this installer application!"))
        return QString();
    // Where the system asks for the rights on the program's behalf, say how to go that way.
    QString target;
    QString arguments;
    adminLaunch->linkCommand(m_runningProgram, &target, &arguments);
    // A target equal to the installer itself means that no other program is needed to start it, so
    // there is nothing to explain.
    if (target == m_runningProgram)
        return QString();
    // The menu's uninstall entry goes this way by itself; a first installation has no entry yet.
    return tr("Start it with administrator rights:\n%1 %2").arg(target, arguments);
}

void MyWizard::setUpButtons()
{
    // The finish button is captioned Continue at first, because on the action page it starts the
    // job. accept renames it once the job is under way.
    const struct
    {
        WizardButton which;
        SetupIconId iconId;
        QString caption;
    } buttons[] = {
        { BackButton, SetupIconId::Prev, tr("&Back") },
        { NextButton, SetupIconId::Next, tr("&Next") },
        { CancelButton, SetupIconId::Cancel, tr("Cancel") },
        { FinishButton, SetupIconId::Ok, tr("&Continue") },
    };
    const int iconSide = scaledBy(16, m_look.displayScale);
    for (const auto &b : buttons) {
        QAbstractButton *button = this->button(b.which);
        button->setMinimumSize(
            scaledBy(75, m_look.displayScale), scaledBy(25, m_look.displayScale));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setIconSize(QSize(iconSide, iconSide));
        button->setIcon(icon(b.iconId));
        setButtonText(b.which, b.caption);
    }
}

// Half the desktop, if that is at least 800 wide: 1920 by 1080 gives 960 by 540. A desktop 1024
// wide would give 512, so 800 by 600 is used.
QSize MyWizard::minimumSizeFor(const QSize &desktop)
{
    if (desktop.width() / 2 >= 800)
        return QSize(desktop.width() / 2, desktop.height() / 2);
    return QSize(800, 600);
}

QIcon MyWizard::icon(SetupIconId id) const { return m_look.icon(id); }

int MyWizard::showMessage(QMessageBox::Icon icon, const QString &text,
    const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    // The parameter icon hides the method of the same name, which is why the lambda calls it
    // through this.
    return showInstallerMessage(
        this, m_look.displayScale, [this](SetupIconId id) { return this->icon(id); }, icon, text,
        informativeText, text1, text2, text3);
}

void MyWizard::resizeEvent(QResizeEvent *event)
{
    // Stays centred on the primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // QRect's right edge is left + width - 1, hence the same - 1 for the window. On a screen
        // from 0 to 1919 a window 800 wide goes to 959 - 399 = 560.
        const QRect r = screen->geometry();
        move((r.left() + r.right()) / 2 - (width() - 1) / 2,
            (r.top() + r.bottom()) / 2 - (height() - 1) / 2);
    }
    QWizard::resizeEvent(event);
}

// Fits the buttons to the mode when the action page appears. A version conflict leaves Cancel
// alone, as no job can be started; an uninstallation loses Back, because the licence page was
// passed over.
void MyWizard::onCurrentIdChanged(int id)
{
    if (id != ActionPageId)
        return;
    QAbstractButton *focus = button(FinishButton);
    if (m_state.installMode == InstallMode::VersionConflict) {
        for (WizardButton which : { BackButton, FinishButton }) {
            button(which)->setEnabled(false);
            button(which)->setVisible(false);
        }
        focus = button(CancelButton);
    } else if (m_state.installMode == InstallMode::Uninstall) {
        button(BackButton)->setEnabled(false);
        button(BackButton)->setVisible(false);
    }
    focus->setFocus(Qt::OtherFocusReason);
}

// The finish button arrives here in two roles: it starts the job while Idle, and ends the wizard
// after the job. During Processing, or while Idle on the licence page, the call has no effect.
void MyWizard::accept()
{
    if (m_state.processState == ProcessState::Idle && currentId() == ActionPageId) {
        // Validation comes before any change, so after a refusal the page can still be used and
        // the state is still Idle.
        if (!currentPage()->validatePage())
            return;
        for (WizardButton which : { BackButton, CancelButton }) {
            button(which)->setEnabled(false);
            button(which)->setVisible(false);
        }
        button(FinishButton)->setEnabled(false);
        setButtonText(FinishButton, tr("&Finish"));
        button(FinishButton)->setIcon(icon(SetupIconId::Exit));
        // Set before the timer is started, so that a second press or an attempt to close in
        // between already meets the state Processing.
        m_state.processState = ProcessState::Processing;
        // Lets this call return to the event loop before the job begins.
        QTimer::singleShot(0, this, &MyWizard::startProcessing);
    } else if (m_state.processState == ProcessState::Aborted
        || m_state.processState == ProcessState::Completed) {
        QWizard::accept();
    }
}

// Sends Cancel and the Escape key through closeEvent, so they obey the same rules as the window's
// close button.
void MyWizard::reject() { close(); }

void MyWizard::closeEvent(QCloseEvent *event)
{
    switch (m_state.processState) {
    // A running job must not lose its window, and after a completed one the way out is accept.
    case ProcessState::Processing:
    case ProcessState::Completed:
        event->ignore();
        QApplication::beep();
        break;
    case ProcessState::Aborted:
        event->accept();
        break;
    // Nothing has been changed yet, so the user is asked; any answer but Yes keeps the wizard open
    // and Idle.
    case ProcessState::Idle:
        if (showMessage(
                QMessageBox::Question, tr("Are you sure you want to close the installer?\n"))
            == QMessageBox::Yes)
            event->accept();
        else
            event->ignore();
        break;
    }
}

// Wizard and page live in the same thread, so the signal calls ActionPage::runJob directly and
// this returns only after it.
void MyWizard::startProcessing() { Q_EMIT runInstaller(); }
