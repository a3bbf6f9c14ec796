#pragma once

#include <QLatin1String>

// The keys of kelvo.ini, each named here once. Stored files and other users' copies of kelvo
// read the same keys, so these strings never change.
namespace SettingsKey {
// [GUI]: icons in buttons (yes/no) and the icon theme (Classic, Modern, Default).
constexpr QLatin1String icons("GUI/Icons");
constexpr QLatin1String style("GUI/Style");
// [General]: seconds between two checks.
constexpr QLatin1String refresh("Refresh");
// [General]: written by early versions; removed wherever it is found.
constexpr QLatin1String controlDir("ControlDir");
// The array of the four levels' schemes in level order (Green, Blue, Orange, Red), each a GUID.
constexpr QLatin1String profiles("Profiles");
constexpr QLatin1String profileUuid("uuid");
// The array of listed applications: program file name, level, and whether it counts whenever
// it runs (false: only while it owns the foreground window).
constexpr QLatin1String applications("Applications");
constexpr QLatin1String appName("name");
constexpr QLatin1String appMode("mode");
constexpr QLatin1String appAlways("always");
// QSettings' own entry for an array's length.
constexpr QLatin1String arraySize("size");
} // namespace SettingsKey
