#pragma once

#include <QString>
#include <QStringList>

// The freedesktop application registry: the desktop entries in the XDG data folders.

// The folders that hold desktop entries, most important first, each with a final '/':
// "applications/" below $XDG_DATA_HOME (default ~/.local/share) and below each folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative folders in the variables are
// ignored, as the base directory rules demand.
QStringList applicationFolders();

// Whether an installed application declares that it opens mimeType or one of its aliases: a
// desktop entry of Type=Application that is not Hidden. An entry hides those with the same
// desktop-file id in later folders, so a user's Hidden copy takes a system entry away.
bool hasApplicationFor(const QString &mimeType);
