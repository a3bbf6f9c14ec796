#pragma once

#include <string>

namespace wincore {

// Folders the shell knows by a fixed identifier rather than a CSIDL number.
enum class KnownFolder { SystemX86, Windows };

// The special folder with '/' separators and a final '/'; empty when SHGetFolderPathW fails.
std::wstring folderPath(int csidl);

// The known folder as the shell returns it (native separators); empty on failure.
std::wstring knownFolderPath(KnownFolder folder);

} // namespace wincore
