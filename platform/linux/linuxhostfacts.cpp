/*
 * Answers questions about the desktop from Qt's icon theme and general system font, keeping no
 * state; the Windows version is a constant, and messageFont() converts the font through
 * describe().
 */
#include "linuxhostfacts.h"

#include <QFontDatabase>
#include <QIcon>

QOperatingSystemVersion LinuxHostFacts::windowsVersion() const
{
    return QOperatingSystemVersion::Windows10;
}

QIcon LinuxHostFacts::powerOptionsIcon() const
{
    return QIcon::fromTheme(QStringLiteral("preferences-system-power"));
}

QIcon LinuxHostFacts::shellProgramIcon() const
{
    return QIcon::fromTheme(QStringLiteral("system-file-manager"));
}

bool LinuxHostFacts::messageFont(MessageFontMetrics *metrics) const
{
    *metrics = describe(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return true;
}

MessageFontMetrics LinuxHostFacts::describe(const QFont &font)
{
    MessageFontMetrics metrics;
    metrics.faceName = font.family();
    metrics.dpiY = 96;
    // pointSizeF() is -1 for a font sized in pixels, which then takes the other branch. Points
    // become a negative height: 12 pt gives -(12 * 96 / 72) = -16.
    if (font.pointSizeF() > 0)
        metrics.height = -qRound(font.pointSizeF() * 96.0 / 72.0);
    else
        metrics.height = font.pixelSize();
    metrics.weight = font.weight();
    metrics.italic = font.italic() ? 1 : 0;
    return metrics;
}
