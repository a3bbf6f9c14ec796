#pragma once

#include <string>

namespace wincore {

// Deletes the file, the link or junction (never what it leads to) or the folder tree at
// path. No reparse point is entered at any depth (told by the find data and, once opened,
// by the handle); each folder is held open without delete sharing while it is emptied, so it
// cannot be renamed away or swapped meanwhile, and goes through that handle. False when
// nothing was there or anything stayed.
bool removeTree(const std::wstring &path);

// Makes the folder and its missing parents; false when a part is a reparse point or no
// folder, or cannot be made.
bool makeFolders(const std::wstring &path);

// Whether a part of path that exists is a reparse point or no folder (a missing part is no
// refusal); the drive's root is not examined.
bool hasRefusedPart(const std::wstring &path);

} // namespace wincore
