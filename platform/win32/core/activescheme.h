#pragma once

#include <cstdint>
#include <string>

namespace wincore {

// A scheme GUID in the layout of the Windows GUID structure.
struct SchemeGuid
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

// PowerSetActiveScheme(NULL, &scheme): 0 on success, the Windows error code otherwise.
unsigned long setActiveScheme(const SchemeGuid &scheme);

// The Windows GUID that setActiveScheme passes, as StringFromGUID2 writes it
// ("{381B4222-F694-41F0-9685-FF5BB260DF2E}"); empty if it cannot be formatted.
std::wstring formatSchemeGuid(const SchemeGuid &scheme);

} // namespace wincore
