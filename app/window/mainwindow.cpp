#include "mainwindow.h"

#include "enginecontroller.h"
#include "mainwindowform.h"
#include "platform.h"
#include "schemecatalogue.h"
#include "settingsstore.h"
#include "systemuifont.h"
#include "trayicon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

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
    , m_engine(std::make_unique<EngineController>(context.state, context.platform))
    , updates(std::make_unique<UpdateCheck>(context.update, context.platform, updateAnswers()))
{
    // Started installers keep their download folders; those of earlier runs go now.
    m_context.platform.shell->removeOldDownloads(
        QDir::tempPath(), UpdateTransfers::folderPrefix(), UpdateTransfers::leftFolderAgeSecs);
    ui->setupUi(this);
    // Not translated: a second start and the installer find the running program by this title.
    setWindowTitle(QStringLiteral("Kelvaro"));
    adjustSize();

    loadSettings();
    setFont(systemUiFont(*m_context.platform.host, true));

    enum class StartState { ListEmpty, SetupNeeded, Normal };
    StartState start = StartState::SetupNeeded;
    if (validateProfiles()) {
        start = apps.isEmpty() ? StartState::ListEmpty : StartState::Normal;
        m_engine->setChecksAllowed(start == StartState::Normal);
    }

    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::shutdown,
        Qt::DirectConnection);
    auto *help = new QShortcut(QKeySequence(QStringLiteral("F1")), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::on_helpButton_clicked);

    prepareAppTable();
    fillAppTable();

    m_tray = new TrayIcon(m_context.icons, this);
    // A desktop whose notification area comes late gets the icon then: one made earlier would
    // never show there.
    if (NotificationArea *area = m_context.platform.notificationArea.get(); area && !area->ready())
        area->whenReady([tray = QPointer<TrayIcon>(m_tray)] {
            if (tray)
                tray->attach();
        });
    else
        m_tray->attach();
    connectEngineAndTray();
    // Before the icon shows: Qt drops balloons of a hidden icon, and the start tells of none.
    m_engine->start();
    m_tray->showSchemes(m_context.state.profiles);
    m_tray->setVisible(true);
    applyButtonIcons(false);

    switch (start) {
    case StartState::ListEmpty:
        m_tray->showWindowState(true);
        break;
    case StartState::SetupNeeded:
        m_tray->showWindowState(true);
        // Opens over the window once the launch has shown it.
        QTimer::singleShot(0, this, &MainWindow::on_setupButton_clicked);
        break;
    case StartState::Normal:
        showMinimized();
        m_engine->startChecks();
        break;
    }
}

MainWindow::~MainWindow()
{
    restoreSchemeOnExit();
    m_tray->setVisible(false);
}

void MainWindow::restoreSchemeOnExit() { m_engine->restoreSchemeOnExit(); }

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
    setVisible(true);
    showNormal();
    activateWindow();
    raise();
    setFocus(Qt::OtherFocusReason);
    m_tray->showWindowState(true);
}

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
            // Asked only once the icon exists: Qt's answer before that would stand for the
            // process's whole life.
            if (m_tray->attached() && m_context.notificationArea())
                QTimer::singleShot(0, this, &QWidget::hide);
            m_tray->showWindowState(false);
        } else if (isVisible() || m_context.restoreThroughWindowState) {
            showMainDlg();
        }
    }
    WinDialog::changeEvent(event);
}

void MainWindow::applyButtonIcons(bool relayout)
{
    const IconId ids[] = { IconId::Edit, IconId::Add, IconId::Delete, IconId::Configure,
        IconId::PowerOptions, IconId::Help, IconId::Exit };
    const QList<QAbstractButton *> all = buttons();
    const bool on = m_context.icons.iconsInButtons();
    for (int i = 0; i < all.size(); ++i) {
        all[i]->setIconSize(on ? buttonIconSize() : QSize(-1, -1));
        all[i]->setIcon(on ? m_context.icons.icon(ids[i]) : QIcon());
        if (relayout)
            all[i]->updateGeometry();
    }
    m_tray->applyMenuIcons();
}

QList<QAbstractButton *> MainWindow::buttons() const
{
    return { ui->editButton, ui->addButton, ui->deleteButton, ui->setupButton, ui->powerOptions,
        ui->helpButton, ui->exitButton };
}

void MainWindow::loadSettings() { ::loadSettings(m_context.state, m_context.icons); }

void MainWindow::saveSettings() { ::saveSettings(m_context.state, m_context.icons); }

bool MainWindow::validateProfiles()
{
    return ::validateProfiles(
        m_context.state.profiles, *m_context.platform.schemes, *m_context.platform.resources);
}
