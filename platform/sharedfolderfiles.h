#pragma once

#include <QByteArray>
#include <QString>

// Files in the data folder, which every local user can write: between any two calls someone may
// put a link, a pipe, a device or a folder under a file's name, so these look only at what they
// actually opened and never wait for another process. Plain functions of the kelvaro_files
// library (Qt Core only), which the command-line switches link as well.

// The first bytes of the regular file at path (a symbolic link is followed), at most maxBytes,
// taken with a single read; empty when it is missing, unreadable or anything but a regular file.
QByteArray readRegularFileStart(const QString &path, int maxBytes);

// Puts the file fresh in place of target in one step, so a reader finds either the old or the new
// file, never none; a link under target's name is replaced, never written through. False when
// target could not be replaced: it is then unchanged and fresh is still there.
bool replaceFile(const QString &fresh, const QString &target);

// Writes bytes over the regular file at path itself, keeping its mode and owner, for when its
// folder refuses a replacement; never follows a link and never creates the file. False when it
// is missing, a link or anything but a regular file, or could not be written.
bool overwriteFile(const QString &path, const QByteArray &bytes);
