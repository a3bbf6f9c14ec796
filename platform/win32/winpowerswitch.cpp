#include "winpowerswitch.h"

#include "activescheme.h"

long WinPowerSwitch::setActiveScheme(const QUuid &scheme)
{
    wincore::SchemeGuid guid;
    guid.data1 = scheme.data1;
    guid.data2 = scheme.data2;
    guid.data3 = scheme.data3;
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = scheme.data4[i];
    return static_cast<long>(wincore::setActiveScheme(guid));
}
