// The notification-area icon and its menu: the level picture, forcing a level, showing and
// hiding the window, About and Exit.

#include "mainwindow.h"

#include "kelvostate.h"
#include "platform.h"

#include <QMenu>

// Sets up the icon, the first level, the menu and the connections before the icon is shown, since
// applyLevel reads its visibility to recognise the start.
void MainWindow::buildTray()
{
    trayIcon = new QSystemTrayIcon(m_context.icons.icon(IconId::StatusOff), this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    // setLevel ignores a level equal to currentLevel, so NoLevel here lets the Green below
    // through; with the icon still hidden, applyLevel then writes Green's scheme as the start's
    // activation.
    currentLevel = Level::NoLevel;
    manualLevel = 0;
    schemeRestored = false;
    holdsPaused = false;
    // Set once trayIcon exists, because holdEnded changes its tooltip.
    if (m_context.platform.power)
        m_context.platform.power->setHoldEndedHandler([this] { holdEnded(); });
    // Before the icon shows, so a failing Green scheme shows no balloon.
    setLevel(Level::Green);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::trayActivation);

    // setContextMenu does not take ownership, so the window is the parent that deletes the menu.
    trayMenu = new QMenu(this);
    trayMenu->setObjectName(QStringLiteral("trayMenu"));
    trayIcon->setContextMenu(trayMenu);
    const auto entry = [this](const char *name, const QString &text) {
        auto *action = new QAction(text, trayMenu);
        action->setObjectName(QLatin1String(name));
        trayMenu->addAction(action);
        return action;
    };
    // The level entries get their texts from updateTrayMenu.
    redAction = entry("redAction", QStringLiteral("XXX"));
    orangeAction = entry("orangeAction", QStringLiteral("XXX"));
    blueAction = entry("blueAction", QStringLiteral("XXX"));
    trayMenu->addSeparator();
    showAction = entry("showAction", tr("Show"));
    minimizeAction = entry("minimizeAction", tr("Minimize"));
    trayMenu->addSeparator();
    aboutAction = entry("aboutAction", tr("About..."));
    exitAction = entry("exitAction", tr("Exit"));
    for (QAction *level : { redAction, orangeAction, blueAction }) {
        level->setCheckable(true);
        level->setChecked(false);
    }
    // triggered fires on a user's click but not on setChecked, so setManualLevel can correct all
    // three check marks without being called again.
    connect(redAction, &QAction::triggered, this, &MainWindow::clickedRed);
    connect(orangeAction, &QAction::triggered, this, &MainWindow::clickedOrange);
    connect(blueAction, &QAction::triggered, this, &MainWindow::clickedBlue);
    connect(showAction, &QAction::triggered, this, &MainWindow::showMainDlg);
    connect(minimizeAction, &QAction::triggered, this, &QWidget::showMinimized);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::about);
    connect(exitAction, &QAction::triggered, this, &MainWindow::on_exitButton_clicked);

    connect(trayIcon, &QSystemTrayIcon::messageClicked, this, &MainWindow::trayMessageClicked);
    trayIcon->setVisible(true);
    updateTrayMenu();
}

void MainWindow::updateTrayMenu()
{
    const ProfileTable &profiles = m_context.state.profiles;
    const std::pair<PlanLevel, QAction *> entries[] = { { Level::Blue, blueAction },
        { Level::Orange, orangeAction }, { Level::Red, redAction } };
    for (const auto &[level, action] : entries) {
        const QString levelName = level == Level::Red ? tr("Red")
            : level == Level::Orange                  ? tr("Orange")
                                                      : tr("Blue");
        const SchemeInfo &scheme = profiles[level];
        if (scheme.guid.isNull()) {
            // The forced level has lost its scheme: back to automatic choice.
            if (action->isChecked())
                setManualLevel(level);
            // Handing setManualLevel the level already forced toggles it off: manualLevel becomes
            // 0, the check marks clear and Green is applied.
            action->setEnabled(false);
            action->setText(levelName);
        } else {
            // replace changes its string in place, hence the copy: "Fast & Quiet" becomes "Fast &&
            // Quiet" and shows with one ampersand.
            action->setEnabled(true);
            // A lone '&' would mark a mnemonic and vanish; a scheme the system cannot name now
            // keeps the level's name.
            action->setText(scheme.name.isEmpty()
                    ? levelName
                    : QString(scheme.name).replace(QLatin1Char('&'), QLatin1String("&&")));
        }
    }
}

void MainWindow::setTrayIcon(PlanLevel level)
{
    IconId picture;
    switch (level) {
    case Level::Green:
        picture = IconId::StatusGreen;
        break;
    case Level::Blue:
        picture = IconId::StatusBlue;
        break;
    case Level::Orange:
        picture = IconId::StatusOrange;
        break;
    case Level::Red:
        picture = IconId::StatusRed;
        break;
    case Level::NoLevel:
        picture = IconId::StatusOff;
        break;
    default:
        // An unknown level keeps the current picture; going on would read picture unset.
        return;
    }
    trayIcon->setIcon(m_context.icons.icon(picture));
}

// A plain click toggles the window; other activations, such as a double click or the context menu,
// are ignored. So are clicks at NoLevel, which timerEvent sets while this session is away from the
// console.
void MainWindow::trayActivation(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger || currentLevel == Level::NoLevel)
        return;
    // A withdrawn window may no longer report itself minimized.
    if (!isVisible() || isMinimized())
        showMainDlg();
    else
        showMinimized();
}

// applyLevel's balloon asks the user to check the setup, so a click leads there, bringing up the
// window first if needed. Unlike trayActivation, it does not minimize a window already shown.
void MainWindow::trayMessageClicked()
{
    if (currentLevel == Level::NoLevel)
        return;
    if (!isVisible() || isMinimized())
        showMainDlg();
    on_setupButton_clicked();
}

// A second click on the forced level returns to automatic choice, since setManualLevel treats an
// equal level as a toggle.
void MainWindow::clickedRed() { setManualLevel(Level::Red); }

void MainWindow::clickedOrange() { setManualLevel(Level::Orange); }

void MainWindow::clickedBlue() { setManualLevel(Level::Blue); }

// schemeRestored makes a repeated call return at once, so the session's end may follow another
// exit path without writing the scheme again.
void MainWindow::shutdown(QSessionManager &) { restoreSchemeOnExit(); }
