#pragma once

#include <QString>

// Whether a folder typed by the user is a usable Windows path: a drive path (C:\...) or,
// when networkAllowed, a network path (\\server\share\...); an empty path passes.
// backslashOnly refuses any '/'. False for anything else.
bool isValidPath(const QString &path, bool backslashOnly, bool networkAllowed);

// Whether the first component of rest (a path after its root, '/' separated) is a usable
// name; dotAllowed admits '.' in it. False for device names, blanks at either end and
// characters Windows refuses.
bool isValidPathPart(const QString &rest, bool dotAllowed);
