#include "activescheme.h"

#include <windows.h>

#include <powrprof.h>

namespace wincore {

unsigned long setActiveScheme(const SchemeGuid &scheme)
{
    GUID guid;
    guid.Data1 = scheme.data1;
    guid.Data2 = scheme.data2;
    guid.Data3 = scheme.data3;
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = scheme.data4[i];
    return PowerSetActiveScheme(nullptr, &guid);
}

} // namespace wincore
