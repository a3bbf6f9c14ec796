// The engine's part of the main window: the check timer, applying a level, forcing one from the
// tray menu and the last scheme when the program or the session ends.

#include "mainwindow.h"

#include "engine.h"
#include "kelvostate.h"
#include "platform.h"

#include <QTimerEvent>

namespace {

// True when the scheme exists and the system took it.
bool activate(Platform &platform, const SchemeInfo &scheme)
{
    if (scheme.guid.isNull() || !platform.power)
        return false;
    return platform.power->setActiveScheme(scheme.guid) == 0;
}

// A level change: Blue to Red are held where the system can, so the user's own choice and other
// programs' holds stay; a scheme that cannot be held is written, unless another program holds
// one, since writing would end that program's hold. True when the scheme exists and is applied
// or left to the other program.
bool applyChange(Platform &platform, const SchemeInfo &scheme, bool holdable, const QString &reason)
{
    if (scheme.guid.isNull() || !platform.power)
        return false;
    PowerSwitch &power = *platform.power;
    if (holdable) {
        switch (power.holdScheme(scheme.guid, reason)) {
        case PowerSwitch::HoldResult::Held:
            return true;
        case PowerSwitch::HoldResult::Failed:
            return false;
        case PowerSwitch::HoldResult::NotHoldable:
            break;
        }
    }
    power.releaseHold();
    if (power.othersHold())
        return true;
    return power.setActiveScheme(scheme.guid) == 0;
}

} // namespace

void MainWindow::setLevel(PlanLevel level, const QString &winner)
{
    if (level != currentLevel)
        applyLevel(level, winner);
}

void MainWindow::applyLevel(PlanLevel level, const QString &winner)
{
    setTrayIcon(level);
    if (holdsPaused) {
        holdsPaused = false;
        trayIcon->setToolTip(QString());
    }
    const ProfileTable &profiles = m_context.state.profiles;
    // The window's first level is the start's activation, written as ever.
    const bool starting
        = currentLevel == Level::NoLevel && level == Level::Green && !trayIcon->isVisible();
    if (level <= Level::Red) {
        const QString levelName = level == Level::Red ? tr("Red")
            : level == Level::Orange                  ? tr("Orange")
                                                      : tr("Blue");
        const QString reason
            = winner.isEmpty() ? levelName : QStringLiteral("%1: %2").arg(levelName, winner);
        const bool applied = starting
            ? activate(m_context.platform, profiles[level])
            : applyChange(m_context.platform, profiles[level], level != Level::Green, reason);
        currentLevel = level;
        // Qt drops balloons of a hidden icon; the building window's first level shows none.
        if (!applied && trayIcon && trayIcon->isVisible())
            showTrayMessage(tr("Kelvaro"),
                tr("Power schemes have been changed.\nPlease check your setup."),
                QSystemTrayIcon::Critical, 10000);
    } else if (level == Level::NoLevel) {
        applyChange(m_context.platform, profiles[Level::Green], false, QString());
        currentLevel = level;
    }
}

void MainWindow::holdEnded()
{
    holdsPaused = true;
    trayIcon->setToolTip(tr("Kelvaro: a power profile was chosen by hand.\n"
                            "Automatic switching resumes when the level changes."));
}

void MainWindow::showTrayMessage(
    const QString &title, const QString &text, QSystemTrayIcon::MessageIcon icon, int milliseconds)
{
    trayIcon->showMessage(title, text, icon, milliseconds);
}

void MainWindow::setManualLevel(PlanLevel level)
{
    if (level == manualLevel) {
        manualLevel = 0;
        startChecks();
    } else {
        manualLevel = level;
        stopChecks();
    }
    redAction->setChecked(manualLevel == Level::Red);
    orangeAction->setChecked(manualLevel == Level::Orange);
    blueAction->setChecked(manualLevel == Level::Blue);
    setLevel(manualLevel);
}

void MainWindow::restoreSchemeOnExit()
{
    if (schemeRestored)
        return;
    stopChecks();
    const KelvoState &state = m_context.state;
    activate(m_context.platform, state.profiles[floorLevel(state.dataFolder, state.profiles)]);
    schemeRestored = true;
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != scanTimerId) {
        WinDialog::timerEvent(event);
        return;
    }
    Platform &platform = m_context.platform;
    // A system that cannot tell counts as this session being at the console.
    const bool active
        = !platform.session || platform.session->state() != ConsoleSession::State::Inactive;
    if (active != sessionActive) {
        sessionActive = active;
        if (!active) {
            setLevel(Level::NoLevel);
            return;
        }
        // Another instance may have changed the file while this user was away.
        loadSettings();
        fillAppTable();
    } else if (!active) {
        return;
    }
    const KelvoState &state = m_context.state;
    QString winner;
    const int level = checkLevel(platform.processes.get(), platform.foreground.get(),
        state.dataFolder, state.profiles, apps, &winner);
    if (level >= 0)
        setLevel(PlanLevel(level), winner);
}

void MainWindow::startChecks()
{
    if (!scanEnabled || manualLevel != 0 || scanTimerId != 0)
        return;
    scanTimerId = startTimer(checkIntervalMilliseconds(m_context.state.refreshSeconds));
}

void MainWindow::stopChecks()
{
    if (scanTimerId != 0) {
        killTimer(scanTimerId);
        scanTimerId = 0;
    }
}
