#include "activescheme.h"

#include <windows.h>

#include <objbase.h>
#include <powrprof.h>

namespace wincore {

namespace {

    // The one conversion both the activation and its printed form use, so the text shows what
    // powrprof receives.
    GUID toWindowsGuid(const SchemeGuid &scheme)
    {
        GUID guid;
        guid.Data1 = scheme.data1;
        guid.Data2 = scheme.data2;
        guid.Data3 = scheme.data3;
        for (int i = 0; i < 8; ++i)
            guid.Data4[i] = scheme.data4[i];
        return guid;
    }

} // namespace

unsigned long setActiveScheme(const SchemeGuid &scheme)
{
    GUID guid = toWindowsGuid(scheme);
    return PowerSetActiveScheme(nullptr, &guid);
}

std::wstring formatSchemeGuid(const SchemeGuid &scheme)
{
    // 38 characters and the terminating null.
    wchar_t text[39] = {};
    const int written = StringFromGUID2(toWindowsGuid(scheme), text, 39);
    return written > 0 ? std::wstring(text, static_cast<size_t>(written - 1)) : std::wstring();
}

} // namespace wincore
