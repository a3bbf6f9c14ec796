#pragma once

#include <string>

namespace wincore {

// Asks the shell to open the file with its associated program (ShellExecuteW, verb "open", the
// path as given); true when the shell reports success (a result above 32). False for a missing
// file, a type no program is associated with, or any other shell error.
bool shellOpen(const std::wstring &path);

} // namespace wincore
