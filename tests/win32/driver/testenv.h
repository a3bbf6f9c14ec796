#pragma once

#include <string>

// The environment variable that names the folder of the driver and its resource module.
constexpr const wchar_t *kModuleFolderVariable = L"KELVOTEST_DIR";

// Whether this process runs under Wine (ntdll exports wine_get_version).
bool runningUnderWine();

// The folder of the running driver, without a final backslash.
std::wstring driverFolder();

// The resource module built beside the driver: a string table and one icon.
std::wstring resourceModulePath();
