#pragma once

#include <string>

// The environment variable that names the folder of the driver and its resource module.
constexpr const wchar_t *kModuleFolderVariable = L"KELVOTEST_DIR";

// Whether this process runs under Wine (ntdll exports wine_get_version).
bool runningUnderWine();

// Whether Windows (here the Wine prefix) is 64-bit: true for a 64-bit driver, and for a 32-bit
// one only when it runs through WoW64.
bool is64BitSystem();

// The folder of the running driver, without a final backslash.
std::wstring driverFolder();

// The resource module built beside the driver: a string table and one icon.
std::wstring resourceModulePath();
