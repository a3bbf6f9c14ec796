#include "messagefont.h"

#include <windows.h>

#include <cwchar>

namespace wincore {

namespace {

    // NONCLIENTMETRICSW up to and including iPaddedBorderWidth, as Vista and later fill it.
    constexpr UINT kMetricsSize = 504;
    static_assert(sizeof(NONCLIENTMETRICSW) == kMetricsSize, "NONCLIENTMETRICSW must be 504 bytes");

    int screenDpiY()
    {
        HDC context = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
        if (!context)
            return 0;
        const int dpi = GetDeviceCaps(context, LOGPIXELSY);
        DeleteDC(context);
        return dpi;
    }

} // namespace

bool readMessageFont(MessageFont *font)
{
    *font = MessageFont();
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = kMetricsSize;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kMetricsSize, &metrics, 0)
        || metrics.cbSize != kMetricsSize)
        return false;
    const LOGFONTW &message = metrics.lfMessageFont;
    font->face.assign(message.lfFaceName, wcsnlen(message.lfFaceName, LF_FACESIZE));
    font->height = message.lfHeight;
    font->weight = message.lfWeight;
    font->italic = message.lfItalic;
    if (font->height < 0) {
        font->dpi = screenDpiY();
        // Without a resolution the point size cannot be worked out.
        if (font->dpi <= 0)
            return false;
    }
    return true;
}

} // namespace wincore
