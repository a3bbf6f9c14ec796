#pragma once

#include <string>

namespace wincore {

// The first bytes (at most maxBytes, one ReadFile) of the file on disk at path, opened sharing
// read, write and delete so that a writer replacing it meanwhile is not refused; false, with
// bytes empty, when it cannot be opened or is a folder, pipe or device.
bool readFileStart(const std::wstring &path, unsigned long maxBytes, std::string *bytes);

// What a name in the data folder held when readSharedFile looked at it.
enum class SharedFile {
    Missing, // nothing has that name
    Writable, // a file on disk this user may read and write; bytes hold all of it
    ReadOnly, // a file on disk this user may read but not write; bytes hold all of it
    Foreign, // a reparse point (link, junction, mount point), pipe, device or a file with further
             // names: not read
    Refused, // a folder, or a file this user cannot read or that is larger than maxBytes
};

// Reads the whole file at path, opened on the name itself (a reparse point is never followed)
// sharing read, write and delete; bytes are empty for every result but Writable and ReadOnly.
SharedFile readSharedFile(const std::wstring &path, unsigned long maxBytes, std::string *bytes);

// MoveFileExW(fresh, target, MOVEFILE_REPLACE_EXISTING): one step, wide paths, a link under
// target's name replaced rather than followed. While another process holds target open the
// rename is refused, so it is tried again up to attempts times, pauseMs apart; false when target
// could not be replaced (it is unchanged and fresh still exists).
bool replaceFile(const std::wstring &fresh, const std::wstring &target, unsigned attempts = 10,
    unsigned long pauseMs = 50);

// Writes bytes over the file at path itself, for when its folder refuses a replacement: opened
// without following a link (a reparse point is refused), never created, and only a file on
// disk with no further names; its security and owner stay. False when it could not be written
// whole.
bool overwriteFile(const std::wstring &path, const std::string &bytes);

} // namespace wincore
