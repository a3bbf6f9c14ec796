/*
 * Turns the outcome of periodic checks into a power scheme. A timer tick reaches check(), which
 * asks checkLevel() for a level; setLevel() drops one already in force, and applyLevel() holds or
 * writes its scheme and signals the result. A level forced by hand takes the same path while the
 * timer is stopped. m_level is what the next level is compared with.
 */
#include "enginecontroller.h"

#include "engine.h"
#include "kelvostate.h"
#include "platform.h"

#include <QCoreApplication>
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
    // Going from Red to Green, for example, drops Red's hold here before Green is written;
    // holdable is false then, so the switch above is skipped.
    power.releaseHold();
    if (power.othersHold())
        return true;
    return power.setActiveScheme(scheme.guid) == 0;
}

} // namespace

// In the main window's context, where the German catalogue has always had them.
QString levelName(PlanLevel level)
{
    // Green lands in the default too, but applyLevel() passes its reason with holdable false, so
    // that text is never used.
    switch (level) {
    case Level::Red:
        return QCoreApplication::translate("MainWindow", "Red");
    case Level::Orange:
        return QCoreApplication::translate("MainWindow", "Orange");
    default:
        return QCoreApplication::translate("MainWindow", "Blue");
    }
}

EngineController::EngineController(KelvoState &state, Platform &platform, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_platform(platform)
{
}

EngineController::~EngineController()
{
    restoreSchemeOnExit();
    // The handler captures this, and the platform is only referenced here, so it must not keep the
    // handler after the controller is gone.
    if (m_platform.power)
        m_platform.power->setHoldEndedHandler(nullptr);
}

void EngineController::start()
{
    if (m_platform.power)
        m_platform.power->setHoldEndedHandler([this] {
            m_holdsPaused = true;
            Q_EMIT holdsPaused();
        });
    Q_EMIT levelChanged(Level::Green);
    activate(m_platform, m_state.profiles[Level::Green]);
    m_level = Level::Green;
}

void EngineController::setChecksAllowed(bool allowed)
{
    m_checksAllowed = allowed;
    if (!allowed)
        stopChecks();
}

void EngineController::startChecks()
{
    // A timer id of 0 means no timer, so a second call cannot start another. The interval is read
    // only here: a changed refreshSeconds takes effect after stopChecks() and a new start.
    if (!m_checksAllowed || m_manual != 0 || m_timerId != 0)
        return;
    m_timerId = startTimer(checkIntervalMilliseconds(m_state.refreshSeconds));
}

void EngineController::stopChecks()
{
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

void EngineController::setLevel(PlanLevel level, const QString &winner)
{
    if (level != m_level)
        applyLevel(level, winner);
}

void EngineController::applyLevel(PlanLevel level, const QString &winner)
{
    // Sent before the scheme is touched, so level() still gives the old level to a directly
    // connected slot.
    Q_EMIT levelChanged(level);
    if (m_holdsPaused) {
        m_holdsPaused = false;
        Q_EMIT holdsResumed();
    }
    const ProfileTable &profiles = m_state.profiles;
    if (level <= Level::Red) {
        const QString reason = winner.isEmpty()
            ? levelName(level)
            : QStringLiteral("%1: %2").arg(levelName(level), winner);
        const bool applied
            = applyChange(m_platform, profiles[level], level != Level::Green, reason);
        // Recorded even on failure: if Red is refused, the next check choosing Red finds no
        // change, instead of failing again at every tick.
        m_level = level;
        if (!applied)
            Q_EMIT failed();
    } else if (level == Level::NoLevel) {
        // Away from the console Green's scheme applies, but m_level becomes 255, so whichever
        // level the first successful check after the return gives is applied anew.
        applyChange(m_platform, profiles[Level::Green], false, QString());
        m_level = level;
    }
}

void EngineController::setManualLevel(PlanLevel level)
{
    if (level == m_manual) {
        // Cleared first, because startChecks() refuses while a level is forced. Forcing 2 twice
        // thus ends at 0: Green applies below until a check chooses otherwise.
        m_manual = 0;
        startChecks();
    } else {
        m_manual = level;
        stopChecks();
    }
    Q_EMIT manualLevelChanged(m_manual);
    setLevel(m_manual);
}

void EngineController::profilesChanged()
{
    // Passing the forced level itself takes the branch that ends it.
    if (m_manual != 0 && m_state.profiles[m_manual].guid.isNull())
        setManualLevel(m_manual);
}

void EngineController::restoreSchemeOnExit()
{
    if (m_restored)
        return;
    stopChecks();
    // Written outright, without applyChange()'s question about other programs' holds. A control
    // file saying RED leaves Red's scheme if it has one, otherwise Green's.
    activate(m_platform, m_state.profiles[floorLevel(m_state.dataFolder, m_state.profiles)]);
    m_restored = true;
}

void EngineController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        check();
    else
        QObject::timerEvent(event);
}

void EngineController::check()
{
    // A system that cannot tell counts as this session being at the console.
    const bool active
        = !m_platform.session || m_platform.session->state() != ConsoleSession::State::Inactive;
    if (active != m_sessionActive) {
        m_sessionActive = active;
        if (!active) {
            setLevel(Level::NoLevel);
            return;
        }
        // Comes before checkLevel() reads the profiles and applications from m_state.
        Q_EMIT settingsReloadNeeded();
    } else if (!active) {
        return;
    }
    QString winner;
    const std::optional<PlanLevel> level = checkLevel(m_platform.processes.get(),
        m_platform.foreground.get(), m_state.dataFolder, m_state.profiles, m_state.apps, &winner);
    // No level means the snapshot failed or was empty; the current one stays.
    if (level)
        setLevel(*level, winner);
}
