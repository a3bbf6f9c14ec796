#pragma once

#include "powerswitch.h"

// powrprof's PowerSetActiveScheme.
class WinPowerSwitch : public PowerSwitch
{
public:
    // The Windows error code; 0 on success.
    long setActiveScheme(const QUuid &scheme) override;
};
