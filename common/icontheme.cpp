/*
 * Maps a system version to its default theme, and a theme with an identifier to a resource path.
 * Both functions depend on their arguments alone. The file names stand in a table indexed by
 * IconId, so a change to the enumeration's order needs the same change there.
 */
#include "icontheme.h"

#include <QOperatingSystemVersion>

IconTheme osDefaultThemeFor(const QOperatingSystemVersion &windowsVersion)
{
    // Comparisons across system types are false, so a non-Windows version counts as new.
    return windowsVersion <= QOperatingSystemVersion::Windows7 ? IconTheme::Classic
                                                               : IconTheme::Modern;
}

QString iconResourcePath(IconTheme effectiveTheme, IconId id)
{
    // The fixed size makes a surplus name a compile error, but a missing one only leaves a null
    // pointer at the end.
    static const char *const names[IconIdCount] = {
        "ok",
        "cancel",
        "close",
        "exit",
        "prev",
        "next",
        "refresh",
        "add",
        "edit",
        "delete",
        "help",
        "info",
        "update",
        "status_green",
        "status_blue",
        "status_orange",
        "status_red",
        "status_off",
        "configure",
        "powercfg",
        "mode_always",
        "mode_foreground",
    };
    const int index = int(id);
    if (index < 0 || index >= IconIdCount)
        return QString();
    if (effectiveTheme != IconTheme::Classic && effectiveTheme != IconTheme::Modern)
        return QString();
    // These two look the same in both themes and lie outside the theme folders: ModeAlways gives
    // :/icons/mode_always.png.
    if (id == IconId::ModeAlways || id == IconId::ModeForeground)
        return QStringLiteral(":/icons/%1.png").arg(QLatin1String(names[index]));
    if (id == IconId::PowerOptions && effectiveTheme == IconTheme::Classic)
        return QString();
    const QLatin1String folder(effectiveTheme == IconTheme::Classic ? "classic" : "modern");
    // Exit under Modern gives :/icons/modern/exit.png.
    return QStringLiteral(":/icons/%1/%2.png").arg(folder, QLatin1String(names[index]));
}
