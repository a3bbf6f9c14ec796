#pragma once

#include <string>

namespace wincore {

// Which file a handle or a path stands for: the volume and the file's index on it.
struct FileIdentity
{
    unsigned long volume = 0;
    unsigned long long index = 0;
    bool regular = false; // a disk file that is no folder
};

// The file behind a C runtime file descriptor; false when the system cannot tell.
bool identifyDescriptor(int descriptor, FileIdentity *id);

// The file a path names, links followed; false when nothing is there.
bool identifyPath(const std::wstring &path, FileIdentity *id);

// Renames from to to in one step, replacing a file or link named to; false when nothing moved.
bool replaceFile(const std::wstring &from, const std::wstring &to);

} // namespace wincore
