/*
 * Converts the QUuid to a GUID and hands back the core's result.
 */
#include "winpowerswitch.h"

#include "activescheme.h"
#include "schemeguid.h"

long WinPowerSwitch::setActiveScheme(const QUuid &scheme)
{
    return static_cast<long>(wincore::setActiveScheme(schemeGuidFromUuid(scheme)));
}
