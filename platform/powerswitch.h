#pragma once

#include <QString>
#include <QUuid>

#include <functional>

class PowerSwitch
{
public:
    enum class HoldResult { Held, NotHoldable, Failed };

    virtual ~PowerSwitch() = default;
    // Makes the scheme the active one, ending this object's hold first; 0 on success, a non-zero
    // error code otherwise.
    virtual long setActiveScheme(const QUuid &scheme) = 0;
    // Keeps the scheme active while this process runs, without overwriting the user's own
    // choice, and then ends the earlier hold of this object; NotHoldable where the system has no
    // holds or cannot hold this scheme (activate it instead), Failed on any other error (the
    // earlier hold then stays).
    virtual HoldResult holdScheme(const QUuid &scheme, const QString &reason)
    {
        Q_UNUSED(scheme)
        Q_UNUSED(reason)
        return HoldResult::NotHoldable;
    }
    // Ends this object's hold; does nothing when there is none or the system cannot be asked.
    virtual void releaseHold() { }
    // Whether another program holds a scheme now; false when none does or the system cannot tell.
    virtual bool othersHold() const { return false; }
    // handler runs on this thread's event loop each time someone else ends this object's hold
    // (a scheme chosen by hand); never runs where the system has no holds.
    virtual void setHoldEndedHandler(std::function<void()> handler) { Q_UNUSED(handler) }
    // True once a call was given up while it still runs: the process must then end without
    // waiting for it.
    virtual bool leftCallRunning() const { return false; }
};
