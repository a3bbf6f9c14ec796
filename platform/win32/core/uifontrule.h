#pragma once

#include "messagefont.h"

#include <string>

namespace wincore {

// The font weights the user interface knows, in the 0 to 99 scale.
enum class UiFontWeight { Light = 25, Normal = 50, DemiBold = 63, Bold = 75, Black = 87 };

// A user-interface font in toolkit terms: exactly one of pointSize and pixelSize is set (>= 0).
struct UiFont
{
    std::wstring family;
    int pointSize = -1;
    int pixelSize = -1;
    UiFontWeight weight = UiFontWeight::Normal;
    bool italic = false;
};

// The Windows weight (0 to 1000) in the interface's weight classes.
UiFontWeight uiFontWeight(long windowsWeight);

// The interface font for the message font: a negative height becomes a point size rounded at
// the screen's resolution (96 when it is unknown), any other height a pixel size.
UiFont uiFontFromMessageFont(const MessageFont &font);

} // namespace wincore
