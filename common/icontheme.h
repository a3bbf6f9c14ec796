#pragma once

#include <QString>

class QOperatingSystemVersion;

// The user's icon theme as the settings file stores it.
enum class IconTheme { Default = 0, Classic = 1, Modern = 2 };

// Every picture the application asks for, in table order.
enum class IconId {
    Ok,
    Cancel,
    Close,
    Exit,
    Prev,
    Next,
    Refresh,
    Add,
    Edit,
    Delete,
    Help,
    Info,
    Update,
    StatusGreen,
    StatusBlue,
    StatusOrange,
    StatusRed,
    StatusOff,
    Configure,
    PowerOptions,
    ModeAlways,
    ModeForeground,
};
constexpr int IconIdCount = int(IconId::ModeForeground) + 1;

// Classic up to Windows 7, Modern from Windows 8 on (and for every non-Windows version).
IconTheme osDefaultThemeFor(const QOperatingSystemVersion &windowsVersion);

// The resource path of the picture for a Classic or Modern theme; empty for Default, for an
// identifier outside the table, and for PowerOptions under Classic (that one comes from the
// system).
QString iconResourcePath(IconTheme effectiveTheme, IconId id);
