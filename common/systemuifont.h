#pragma once

#include "hostfacts.h"

#include <QFont>

// The font of the application's windows: the system's message font when useSystemFont is
// true and the system gives one, otherwise the fixed font for the host's Windows version.
QFont systemUiFont(const HostFacts &host, bool useSystemFont);

// The font for a Windows message font: face, size (points from a negative height, pixels
// otherwise), weight and italic mapped the way Windows means them.
QFont fontFromMessageFont(const MessageFontMetrics &metrics);

// "Segoe UI" 9 pt from Windows Vista on, "Tahoma" 8 pt before; normal weight, upright.
QFont fixedUiFont(const QOperatingSystemVersion &windowsVersion);
