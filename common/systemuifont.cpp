#include "systemuifont.h"

#include <QOperatingSystemVersion>

namespace {

// Windows' weights (0 to 1000) in the five steps the program distinguishes; Qt's weights are
// on the same 100 to 900 scale as Windows'.
QFont::Weight weightFromWindows(long weight)
{
    if (weight >= 900)
        return QFont::Black;
    if (weight >= 700)
        return QFont::Bold;
    if (weight >= 600)
        return QFont::DemiBold;
    if (weight < 400)
        return QFont::Light;
    return QFont::Normal;
}

} // namespace

QFont fontFromMessageFont(const MessageFontMetrics &metrics)
{
    QFont font;
    font.setFamily(metrics.faceName);
    if (metrics.height < 0) {
        // A display context never reports 0 dpi; should one, reckon with the standard 96
        // rather than divide by zero.
        const float dpi = metrics.dpiY > 0 ? float(metrics.dpiY) : 96.0f;
        font.setPointSize(int(float(-metrics.height) * 72.0f / dpi + 0.5f));
    } else if (metrics.height > 0) {
        font.setPixelSize(int(metrics.height));
    }
    // Height 0 asks for the default size, which the font already has.
    font.setWeight(weightFromWindows(metrics.weight));
    font.setItalic(metrics.italic == 1);
    return font;
}

QFont fixedUiFont(const QOperatingSystemVersion &windowsVersion)
{
    QFont font;
    const QOperatingSystemVersion vista(QOperatingSystemVersion::Windows, 6, 0);
    if (windowsVersion >= vista) {
        font.setFamily(QStringLiteral("Segoe UI"));
        font.setPointSize(9);
    } else {
        font.setFamily(QStringLiteral("Tahoma"));
        font.setPointSize(8);
    }
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont systemUiFont(const HostFacts &host, bool useSystemFont)
{
    MessageFontMetrics metrics;
    if (useSystemFont && host.messageFont(&metrics))
        return fontFromMessageFont(metrics);
    return fixedUiFont(host.windowsVersion());
}
