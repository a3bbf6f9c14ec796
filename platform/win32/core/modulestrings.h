#pragma once

#include <string>

namespace wincore {

// text with its %VARIABLES% expanded by ExpandEnvironmentStringsW into 256 characters; false
// when the call fails or the result (with its NUL) does not fit.
bool expandEnvironment(const std::wstring &text, std::wstring *expanded);

// String resource id of moduleFile, loaded as a data file, at most 255 characters; false when
// the module cannot be loaded or the string is missing or empty.
bool loadString(const std::wstring &moduleFile, unsigned id, std::wstring *text);

} // namespace wincore
