#pragma once

#include <QFont>
#include <QIcon>
#include <QOperatingSystemVersion>

#include <optional>

// What the UI kit reads from the system it runs on. The logic that uses these answers takes
// them as values, so tests can pass any system they like.

// The Windows version the icon and font rules go by; any other system counts as Windows 10.
QOperatingSystemVersion hostWindowsVersion();

// The system's power options picture; empty when the system has none.
QIcon hostPowerOptionsIcon();

// The picture of the system's file manager (the shell program); empty when the system has none.
QIcon hostShellProgramIcon();

// The system's user-interface font; nothing when the system does not say.
std::optional<QFont> hostSystemUiFont();
