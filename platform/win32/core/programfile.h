#pragma once

#include <string>

namespace wincore {

// The full path of the running program's own file (GetModuleFileNameW of the executable), at any
// length; empty on failure.
std::wstring programFilePath();

// programFilePath, asking first with room for firstCapacity characters (at least 1) and doubling
// the room while the path is cut; the answer does not depend on firstCapacity.
std::wstring programFilePath(unsigned long firstCapacity);

} // namespace wincore
