#include "hostsystem.h"

#include <QFontDatabase>

// The freedesktop answers: pictures from the icon theme, the font from the platform theme.

QOperatingSystemVersion hostWindowsVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    if (current.type() == QOperatingSystemVersion::Windows)
        return current;
    return QOperatingSystemVersion::Windows10;
}

QIcon hostPowerOptionsIcon()
{
    return QIcon::fromTheme(QStringLiteral("preferences-system-power"));
}

QIcon hostShellProgramIcon()
{
    return QIcon::fromTheme(QStringLiteral("system-file-manager"));
}

std::optional<QFont> hostSystemUiFont()
{
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}
