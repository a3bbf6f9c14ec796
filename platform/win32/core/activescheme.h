#pragma once

#include <cstdint>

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

} // namespace wincore
