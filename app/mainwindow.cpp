/*
 * Builds the main window, decides at start whether checks may run, and controls how the window
 * hides, returns and ends. The constructor loads the settings, then picks a start state from the
 * validity of the profiles and the application list. Closing, Escape and minimizing all end in
 * changeEvent, which hides the window when there is a notification area. Only exitConfirmed lets
 * closeEvent quit the program.
 */
#include "mainwindow.h"

#include "mainwindowform.h"
#include "platform.h"
#include "schemecatalogue.h"
#include "settingsstore.h"
#include "systemuifont.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

// The notification area and locale are kept as functions, so they are asked anew at each use; the
// platform name is checked once.
MainWindowContext::MainWindowContext(
    KelvoState &state, Platform &platform, IconProvider &icons, DialogRunner &dialogs)
    : state(state)
    , platform(platform)
    , icons(icons)
    , dialogs(dialogs)
    , notificationArea(&QSystemTrayIcon::isSystemTrayAvailable)
    , restoreThroughWindowState(QGuiApplication::platformName() == QLatin1String("windows"))
    , systemLocale(&QLocale::system)
{
    update.descriptionUrl = QStringLiteral("https://" KELVARO_UPDATE_HOST "/pad/kelvo.xml");
    update.limits.installerBytes = KELVARO_UPDATE_MAX_BYTES;
}

MainWindow::MainWindow(const MainWindowContext &context)
    : WinDialog(nullptr, false)
    , ui(std::make_unique<MainWindowForm>())
    , m_context(context)
    , apps(context.state.apps)
{
    // Started installers keep their download folders; those of earlier runs go now.
    m_context.platform.shell->removeOldDownloads(
        QDir::tempPath(), UpdateTransfers::folderPrefix(), UpdateTransfers::leftFolderAgeSecs);
    ui->setupUi(this);
    // Not translated: a second start and the installer find the running program by this title.
    setWindowTitle(QStringLiteral("Kelvaro"));
    adjustSize();

    // Has to come before validateProfiles and fillAppTable, which work on the profiles and
    // applications read here.
    loadSettings();
    sessionActive = true;
    setFont(systemUiFont(*m_context.platform.host, true));

    enum class StartState { ListEmpty, SetupNeeded, Normal };
    // SetupNeeded stands unless the profiles prove valid. Valid profiles with no applications give
    // ListEmpty, and scanEnabled stays false in both cases.
    StartState start = StartState::SetupNeeded;
    if (validateProfiles()) {
        start = apps.isEmpty() ? StartState::ListEmpty : StartState::Normal;
        scanEnabled = start == StartState::Normal;
    }

    // The session manager is only usable while the signal is being delivered, so shutdown must run
    // inside it, not from a queued call.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::shutdown,
        Qt::DirectConnection);
    auto *help = new QShortcut(QKeySequence(QStringLiteral("F1")), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::on_helpButton_clicked);

    prepareAppTable();
    fillAppTable();

    // The menu actions start as null pointers and are used by applyButtonIcons and the switch
    // below, so the tray is built first.
    buildTray();
    applyButtonIcons(false);

    switch (start) {
    case StartState::ListEmpty:
        showAction->setEnabled(false);
        break;
    case StartState::SetupNeeded:
        showAction->setEnabled(false);
        // Opens over the window once the launch has shown it.
        QTimer::singleShot(0, this, &MainWindow::on_setupButton_clicked);
        break;
    case StartState::Normal:
        // The resulting state change reaches changeEvent, which hides the window if a notification
        // area exists.
        showMinimized();
        startChecks();
        break;
    }
}

MainWindow::~MainWindow()
{
    restoreSchemeOnExit();
    // Clears the handler so that a hold ending later cannot call into a destroyed window. The
    // power object may be null.
    if (m_context.platform.power)
        m_context.platform.power->setHoldEndedHandler(nullptr);
    trayIcon->hide();
}

bool MainWindow::showButtonIcons() const { return m_context.icons.iconsInButtons(); }

QIcon MainWindow::buttonIcon(QMessageBox::StandardButton button) const
{
    return m_context.icons.buttonIcon(button);
}

void MainWindow::showMainDlg()
{
    // Some platforms still report a hidden or minimized window as the active one.
    if (isActiveWindow() && isVisible() && !isMinimized())
        return;
    // showNormal can bring changeEvent back into this method while it runs; the nested call finds
    // the minimized state already gone.
    setVisible(true);
    showNormal();
    activateWindow();
    raise();
    setFocus(Qt::OtherFocusReason);
    showAction->setEnabled(false);
    minimizeAction->setEnabled(true);
}

// Becomes a close event, so closeEvent alone decides between hiding and quitting.
void MainWindow::reject() { close(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (exitConfirmed) {
        event->accept();
        // Qt ends the loop by itself only when the last visible window closes; a window hidden
        // in the tray is not one.
        QCoreApplication::quit();
        return;
    }
    // Closing only sends the window away; Exit ends the program.
    event->ignore();
    showMinimized();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
    } else if (event->type() == QEvent::WindowStateChange) {
        if (windowState() & Qt::WindowMinimized) {
            // Hiding waits until this event has been handled. Without a notification area the
            // window stays minimized, where the user can still reach it.
            if (m_context.notificationArea())
                QTimer::singleShot(0, this, &QWidget::hide);
            showAction->setEnabled(true);
            minimizeAction->setEnabled(false);
        } else if (isVisible() || m_context.restoreThroughWindowState) {
            showMainDlg();
        }
    }
    WinDialog::changeEvent(event);
}

void MainWindow::applyButtonIcons(bool relayout)
{
    // Matched by index with the list from buttons(): ids[3], Configure, goes to setupButton, the
    // fourth there. Both must keep the same order and length, or a button gets a wrong picture or
    // the loop reads past this array.
    const IconId ids[] = { IconId::Edit, IconId::Add, IconId::Delete, IconId::Configure,
        IconId::PowerOptions, IconId::Help, IconId::Exit };
    const QList<QAbstractButton *> all = buttons();
    const bool on = m_context.icons.iconsInButtons();
    for (int i = 0; i < all.size(); ++i) {
        // An invalid size makes the button fall back to the style's own icon size.
        all[i]->setIconSize(on ? buttonIconSize() : QSize(-1, -1));
        all[i]->setIcon(on ? m_context.icons.icon(ids[i]) : QIcon());
        // A picture changes the button's size hint, so a layout already in place must be told; the
        // constructor passes false.
        if (relayout)
            all[i]->updateGeometry();
    }
    aboutAction->setIcon(on ? m_context.icons.icon(IconId::Info) : QIcon());
    exitAction->setIcon(on ? m_context.icons.icon(IconId::Exit) : QIcon());
}

QList<QAbstractButton *> MainWindow::buttons() const
{
    return { ui->editButton, ui->addButton, ui->deleteButton, ui->setupButton, ui->powerOptions,
        ui->helpButton, ui->exitButton };
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no arguments. The same holds for the two methods below.
void MainWindow::loadSettings() { ::loadSettings(m_context.state, m_context.icons); }

void MainWindow::saveSettings() { ::saveSettings(m_context.state, m_context.icons); }

bool MainWindow::validateProfiles()
{
    return ::validateProfiles(
        m_context.state.profiles, *m_context.platform.schemes, *m_context.platform.resources);
}
