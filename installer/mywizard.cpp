#include "mywizard.h"

#include "actionpage.h"
#include "adminlaunch.h"
#include "adminrights.h"
#include "applicationpresence.h"
#include "displayscale.h"
#include "icontheme.h"
#include "installdetection.h"
#include "installengine.h"
#include "installerlock.h"
#include "licensepage.h"
#include "selfremoval.h"
#include "systemuifont.h"
#include "uninstallentry.h"
#include "wizardmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

MyWizard::MyWizard(const WizardSystem &system)
    : QWizard(nullptr)
    , explorerIcon(system.explorerIcon)
    , m_system(system)
{
    displayScale = screenDisplayScale();
    classicIcons = osDefaultThemeFor(system.windowsVersion) == IconTheme::Classic;

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    setFont(fixedUiFont(system.windowsVersion));

    // Asked before this wizard has a title or a window, so only another installer is found.
    const bool otherInstaller
        = system.lock && !system.lock->acquire(QLatin1String(Product::setupTitle));
    setWindowTitle(QLatin1String(Product::setupTitle));

    setUpButtons();

    const QRect desktop = QGuiApplication::primaryScreen()
        ? QGuiApplication::primaryScreen()->virtualGeometry()
        : QRect(0, 0, 1024, 768);
    setMinimumSize(minimumSizeFor(desktop.size()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    adjustSize();

    setPage(LicensePageId, new LicensePage);
    setPage(ActionPageId, new ActionPage);
    setStartId(LicensePageId);
    connect(this, &QWizard::currentIdChanged, this, &MyWizard::onCurrentIdChanged);

    const QString refused = refusal(otherInstaller, system);
    if (!refused.isEmpty()) {
        showMessage(QMessageBox::Critical, refused, rightsHint(refused, system));
        processState = ProcessState::Aborted;
        QTimer::singleShot(0, this, &MyWizard::accept);
        return;
    }
    processState = ProcessState::Idle;
    EngineSystem parts;
    parts.folders = m_system.folders;
    parts.transfer = m_system.transfer;
    parts.placement = m_system.placement;
    parts.tree = m_system.tree;
    parts.links = m_system.links;
    parts.access = m_system.access;
    parts.pdf = m_system.pdf;
    parts.adminLaunch = m_system.adminLaunch;
    engine = std::make_unique<InstallEngine>(parts);
    engine->setUninstallRegistry(system.uninstall);
    installedVersion = 0;
    setupVersion = 0;
}

MyWizard::~MyWizard()
{
    // After an uninstallation the installer's own copy and its folder go once it has ended;
    // the program folder is still what the job worked on.
    const auto *actionPage = qobject_cast<ActionPage *>(page(ActionPageId));
    if (actionPage && actionPage->selfRemovalPending && engine)
        SelfRemoval::run(*engine, programFolder);

    // The pages may still read the wizard's members while they are destroyed.
    const QList<int> ids = pageIds();
    for (int id : ids) {
        QWizardPage *p = page(id);
        removePage(id);
        delete p;
    }
}

QString MyWizard::refusal(bool otherInstaller, const WizardSystem &system) const
{
    if (otherInstaller)
        return tr("Another instance of this installer application is already running!");
    if (system.windowsVersion < QOperatingSystemVersion(QOperatingSystemVersion::Windows, 6, 0))
        return tr(
            "The minimum Windows version required to\ninstall this application is Windows Vista!");
    if (!system.rights || !system.rights->isAdministrator())
        return tr("You need administrator rights to run this installer application!");
    // The program this installer would replace: the registered copy, else the one in the
    // folder it installs to. A program of that name elsewhere is none of its business.
    const QStringList entry = system.uninstall
        ? UninstallEntry::read(*system.uninstall, QLatin1String(Product::productName))
        : QStringList();
    const QString program
        = detectInstallation(entry, system.runningProgram, system.folders).programFolder
        + QLatin1String(Product::shortName);
    if (system.application
        && system.application->isRunning(QLatin1String(Product::productName), program))
        return tr(
            "The %1 application is currently active.\nPlease exit it, then restart this installer.")
            .arg(QLatin1String(Product::productName));
    return QString();
}

QString MyWizard::rightsHint(const QString &refused, const WizardSystem &system) const
{
    if (!system.adminLaunch || system.runningProgram.isEmpty()
        || refused != tr("You need administrator rights to run this installer application!"))
        return QString();
    // Where the system asks for the rights on the program's behalf, say how to go that way.
    QString target;
    QString arguments;
    system.adminLaunch->linkCommand(system.runningProgram, &target, &arguments);
    if (target == system.runningProgram)
        return QString();
    // The menu's uninstall entry goes this way by itself; a first installation has no entry yet.
    return tr("Start it with administrator rights:\n%1 %2").arg(target, arguments);
}

void MyWizard::setUpButtons()
{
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
    const int iconSide = scaledBy(16, displayScale);
    for (const auto &b : buttons) {
        QAbstractButton *button = this->button(b.which);
        button->setMinimumSize(scaledBy(75, displayScale), scaledBy(25, displayScale));
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setIconSize(QSize(iconSide, iconSide));
        button->setIcon(icon(b.iconId));
        setButtonText(b.which, b.caption);
    }
}

QSize MyWizard::minimumSizeFor(const QSize &desktop)
{
    if (desktop.width() / 2 >= 800)
        return QSize(desktop.width() / 2, desktop.height() / 2);
    return QSize(800, 600);
}

QIcon MyWizard::icon(SetupIconId id) const { return setupIcon(id, classicIcons, explorerIcon); }

int MyWizard::showMessage(QMessageBox::Icon icon, const QString &text,
    const QString &informativeText, const QString &text1, const QString &text2,
    const QString &text3)
{
    return showInstallerMessage(
        this, displayScale, [this](SetupIconId id) { return this->icon(id); }, icon, text,
        informativeText, text1, text2, text3);
}

void MyWizard::resizeEvent(QResizeEvent *event)
{
    // Stays centred on the primary screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move((r.left() + r.right()) / 2 - (width() - 1) / 2,
            (r.top() + r.bottom()) / 2 - (height() - 1) / 2);
    }
    QWizard::resizeEvent(event);
}

void MyWizard::onCurrentIdChanged(int id)
{
    if (id != ActionPageId)
        return;
    QAbstractButton *focus = button(FinishButton);
    if (installMode == InstallMode::VersionConflict) {
        for (WizardButton which : { BackButton, FinishButton }) {
            button(which)->setEnabled(false);
            button(which)->setVisible(false);
        }
        focus = button(CancelButton);
    } else if (installMode == InstallMode::Uninstall) {
        button(BackButton)->setEnabled(false);
        button(BackButton)->setVisible(false);
    }
    focus->setFocus(Qt::OtherFocusReason);
}

void MyWizard::accept()
{
    if (processState == ProcessState::Idle && currentId() == ActionPageId) {
        if (!currentPage()->validatePage())
            return;
        for (WizardButton which : { BackButton, CancelButton }) {
            button(which)->setEnabled(false);
            button(which)->setVisible(false);
        }
        button(FinishButton)->setEnabled(false);
        setButtonText(FinishButton, tr("&Finish"));
        button(FinishButton)->setIcon(icon(SetupIconId::Exit));
        processState = ProcessState::Processing;
        QTimer::singleShot(0, this, &MyWizard::startProcessing);
    } else if (processState == ProcessState::Aborted || processState == ProcessState::Completed) {
        QWizard::accept();
    }
}

void MyWizard::reject() { close(); }

void MyWizard::closeEvent(QCloseEvent *event)
{
    switch (processState) {
    case ProcessState::Processing:
    case ProcessState::Completed:
        event->ignore();
        QApplication::beep();
        break;
    case ProcessState::Aborted:
        event->accept();
        break;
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

void MyWizard::startProcessing() { Q_EMIT runInstaller(); }
