// How the window, the engine and the notification-area icon meet: the engine's reports reach
// the icon and the table, the icon's requests reach the engine and the window.

#include "mainwindow.h"

#include "enginecontroller.h"
#include "trayicon.h"

void MainWindow::connectEngineAndTray()
{
    EngineController *engine = m_engine.get();
    TrayIcon *tray = m_tray;
    connect(engine, &EngineController::levelChanged, tray, &TrayIcon::showLevel);
    connect(engine, &EngineController::manualLevelChanged, tray, &TrayIcon::showForcedLevel);
    connect(engine, &EngineController::holdsPaused, tray, [tray] { tray->showHoldsPaused(true); });
    connect(
        engine, &EngineController::holdsResumed, tray, [tray] { tray->showHoldsPaused(false); });
    connect(engine, &EngineController::failed, this, [this] {
        showTrayMessage(tr("Kelvaro"),
            tr("Power schemes have been changed.\nPlease check your setup."),
            QSystemTrayIcon::Critical, 10000);
    });
    connect(engine, &EngineController::settingsReloadNeeded, this, [this] {
        loadSettings();
        fillAppTable();
    });

    connect(tray, &TrayIcon::levelRequested, this, [this](PlanLevel level) {
        if (level == Level::Red)
            clickedRed();
        else if (level == Level::Orange)
            clickedOrange();
        else
            clickedBlue();
    });
    connect(tray, &TrayIcon::showRequested, this, &MainWindow::showMainDlg);
    connect(tray, &TrayIcon::minimizeRequested, this, &QWidget::showMinimized);
    connect(tray, &TrayIcon::aboutRequested, this, &MainWindow::about);
    connect(tray, &TrayIcon::exitRequested, this, &MainWindow::on_exitButton_clicked);
    connect(tray, &TrayIcon::activated, this, &MainWindow::trayActivation);
    connect(tray, &TrayIcon::messageClicked, this, &MainWindow::trayMessageClicked);
}

void MainWindow::showTrayMessage(
    const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon, int milliseconds)
{
    m_tray->showMessage(title, text, icon, milliseconds);
}

void MainWindow::trayActivation(QSystemTrayIcon::ActivationReason reason)
{
    // Qt opens the menu itself; double and middle clicks do nothing. Away from the console the
    // icon shows no level and answers nothing.
    if (reason != QSystemTrayIcon::Trigger || m_engine->level() == Level::NoLevel)
        return;
    // A withdrawn window may no longer report itself minimized.
    if (!isVisible() || isMinimized())
        showMainDlg();
    else
        showMinimized();
}

void MainWindow::trayMessageClicked()
{
    if (m_engine->level() == Level::NoLevel)
        return;
    if (!isVisible() || isMinimized())
        showMainDlg();
    on_setupButton_clicked();
}

void MainWindow::clickedRed() { m_engine->setManualLevel(Level::Red); }

void MainWindow::clickedOrange() { m_engine->setManualLevel(Level::Orange); }

void MainWindow::clickedBlue() { m_engine->setManualLevel(Level::Blue); }

void MainWindow::shutdown(QSessionManager &) { restoreSchemeOnExit(); }
