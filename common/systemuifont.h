#pragma once

#include <QFont>
#include <QString>

class QOperatingSystemVersion;

// The Windows message font (LOGFONTW's fields that matter) and the display's vertical dpi.
struct MessageFontMetrics
{
    QString faceName;
    long height = 0;         // negative: character height in device units; otherwise cell height in pixels
    long weight = 400;       // 0 to 1000
    unsigned char italic = 0;
    int dpiY = 96;           // LOGPIXELSY of the display
};

// The font of the application's windows: the system's message font when useSystemFont is
// true and the system gives one, otherwise the fixed font for this Windows version.
QFont systemUiFont(bool useSystemFont);

// The font for a Windows message font: face, size (points from a negative height, pixels
// otherwise), weight and italic mapped the way Windows means them.
QFont fontFromMessageFont(const MessageFontMetrics &metrics);

// "Segoe UI" 9 pt from Windows Vista on, "Tahoma" 8 pt before; normal weight, upright.
QFont fixedUiFont(const QOperatingSystemVersion &windowsVersion);
