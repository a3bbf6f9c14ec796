#pragma once

#include <string>

namespace wincore {

// The system's message font as Windows describes it.
struct MessageFont
{
    std::wstring face;
    long height = 0; // LOGFONTW lfHeight: negative is a character height in pixels
    long weight = 0; // LOGFONTW lfWeight, 0 to 1000
    unsigned char italic = 0; // LOGFONTW lfItalic as stored
    int dpi = 0; // the screen's LOGPIXELSY, read only when height is negative
};

// lfMessageFont of SPI_GETNONCLIENTMETRICS (504-byte structure) and, for a negative height, the
// screen's vertical resolution; false when either cannot be read.
bool readMessageFont(MessageFont *font);

} // namespace wincore
