/*
 * Turns the system's message font into the interface's font description, mapping height, weight
 * and slant separately without any system call.
 */
#include "uifontrule.h"

namespace wincore {

// The tests run from heavy to light, so each class reaches up to the next limit: 800 is Bold, 500
// is Normal and 399 is Light.
UiFontWeight uiFontWeight(long windowsWeight)
{
    if (windowsWeight >= 900)
        return UiFontWeight::Black;
    if (windowsWeight >= 700)
        return UiFontWeight::Bold;
    if (windowsWeight >= 600)
        return UiFontWeight::DemiBold;
    if (windowsWeight < 400)
        return UiFontWeight::Light;
    return UiFontWeight::Normal;
}

UiFont uiFontFromMessageFont(const MessageFont &font)
{
    UiFont ui;
    ui.family = font.face;
    if (font.height < 0) {
        const int dpi = font.dpi > 0 ? font.dpi : 96;
        // Single precision, then truncated: -12 at 96 dpi is 9.5 and gives 9.
        ui.pointSize = static_cast<int>(
            static_cast<float>(-font.height) * 72.0f / static_cast<float>(dpi) + 0.5f);
    } else {
        // A height of 0 also lands here and gives a pixel size of 0, with pointSize left at -1.
        ui.pixelSize = static_cast<int>(font.height);
    }
    ui.weight = uiFontWeight(font.weight);
    ui.italic = font.italic == 1;
    return ui;
}

} // namespace wincore
