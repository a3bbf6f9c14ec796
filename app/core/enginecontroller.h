#pragma once

#include "planlevel.h"

#include <QObject>
#include <QString>

struct KelvoState;
struct Platform;

// The level's name as the tray menu and a hold's reason show it (Blue to Red).
QString levelName(PlanLevel level);

// The engine at run time: the check timer, the level in force, the level forced from the tray,
// the session leaving the console and the scheme left behind at the end. It knows no window:
// what the user should see it reports through its signals.
class EngineController : public QObject
{
    Q_OBJECT

public:
    EngineController(KelvoState &state, Platform &platform, QObject *parent = nullptr);
    // Restores the scheme (once) and stops listening for ended holds.
    ~EngineController() override;

    // The first level: Green, written as the scheme in force rather than held, and reported
    // as no failure, since nothing is on screen yet to tell it.
    void start();

    PlanLevel level() const { return m_level; }
    // 1 to 3 while forced from the tray; 0 otherwise.
    PlanLevel manualLevel() const { return m_manual; }
    bool checksAllowed() const { return m_checksAllowed; }
    bool checking() const { return m_timerId != 0; }
    int checkTimerId() const { return m_timerId; }

    // Whether the list and the setup let checks run; false stops them, true starts none.
    void setChecksAllowed(bool allowed);
    // Starts the check timer when checks are allowed, no level is forced and none runs.
    void startChecks();
    void stopChecks();

    // Applies a level (0 to 3, or NoLevel when the session is not at the console) unless it is
    // the current one. Blue to Red are held where the system can, with winner (the application
    // that won) in the reason.
    void setLevel(PlanLevel level, const QString &winner = QString());
    // Applies the level's scheme whether or not it is the current level already.
    void applyLevel(PlanLevel level, const QString &winner = QString());
    // Forces level 1 to 3; forcing the forced level again ends it.
    void setManualLevel(PlanLevel level);
    // The levels' schemes changed: a forced level that lost its scheme goes back to automatic.
    void profilesChanged();
    // Stops the checks and activates the scheme of the control file's level, or Green's; only
    // the first call does anything. For a session end and the program's end.
    void restoreSchemeOnExit();

Q_SIGNALS:
    // A level was applied (also again); the picture follows it.
    void levelChanged(PlanLevel level);
    void manualLevelChanged(PlanLevel manual);
    // The level's scheme is missing or the system refused it.
    void failed();
    // Someone else ended the level's hold: the choice stands until the level next changes.
    void holdsPaused();
    void holdsResumed();
    // The user is back at the console: another instance may have changed the file meanwhile.
    // Connected directly, so the check that follows uses what was reloaded.
    void settingsReloadNeeded();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void check();

    KelvoState &m_state;
    Platform &m_platform;
    PlanLevel m_level = Level::NoLevel;
    PlanLevel m_manual = 0;
    bool m_checksAllowed = false;
    int m_timerId = 0;
    bool m_sessionActive = true;
    bool m_restored = false;
    bool m_holdsPaused = false;
};
