#pragma once

#include <QUuid>

class PowerSwitch
{
public:
    virtual ~PowerSwitch() = default;
    // Makes the scheme the active one; 0 on success, a non-zero error code otherwise.
    virtual long setActiveScheme(const QUuid &scheme) = 0;
    // True once a call was given up while it still runs: the process must then end without
    // waiting for it.
    virtual bool leftCallRunning() const { return false; }
};
