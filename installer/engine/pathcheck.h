#pragma once

#include <QString>

// Whether the system setup is built for has Windows' path rules (set by the build).
constexpr bool windowsPaths = KELVARO_WINDOWS_PATHS;

// Whether a folder typed by the user is a usable path on this system; an empty path passes.
// backslashOnly admits the native separator only. False for anything else.
bool isValidPath(const QString &path, bool backslashOnly, bool networkAllowed);

// The Windows form: a drive path (C:\...) or, when networkAllowed, a network path
// (\\server\share\...); backslashOnly refuses any '/'.
bool isValidWindowsPath(const QString &path, bool backslashOnly, bool networkAllowed);

// The form of the other systems: an absolute path with one leading '/', shorter than 260
// characters, each component a usable name; "/" alone passes. '\\' is never a separator
// and "//server" no network path.
bool isValidPosixPath(const QString &path, bool nativeOnly, bool networkAllowed);

// Whether a component of path ('/' or '\\' separated) is "." or "..".
bool hasDotComponent(const QString &path);

// Whether path ('/' separators, final '/') is the root folder of a drive or of the system.
bool isRootFolder(const QString &path);

// Whether the first component of rest (a path after its root, '/' separated) is a usable
// name; dotAllowed admits '.' in it. False for device names, blanks at either end and
// characters Windows refuses.
bool isValidPathPart(const QString &rest, bool dotAllowed);
