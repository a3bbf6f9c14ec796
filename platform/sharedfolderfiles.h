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

// What a name in the data folder held when readSharedFile looked at it.
enum class SharedFileState {
    Missing, // nothing has that name
    Writable, // a regular file this user may read and write; bytes hold all of it
    ReadOnly, // a regular file this user may read but not write; bytes hold all of it
    Foreign, // a link, pipe, device, socket or a file with further names: not opened, not read
    Refused, // a folder, or a regular file this user cannot read or that is larger than maxBytes
};

// Reads the whole file at path without following a link and without waiting on a pipe or
// device; bytes are empty for every state but Writable and ReadOnly.
SharedFileState readSharedFile(const QString &path, qint64 maxBytes, QByteArray *bytes);

// Puts the file fresh in place of target in one step, so a reader finds either the old or the new
// file, never none; a link under target's name is replaced, never written through. False when
// target could not be replaced: it is then unchanged and fresh is still there.
bool replaceFile(const QString &fresh, const QString &target);

// Writes bytes over the regular file at path itself, keeping its mode and owner, for when its
// folder refuses a replacement; never follows a link and never creates the file. False when it
// is missing, a link, anything but a regular file or one with further names, or could not be
// written.
bool overwriteFile(const QString &path, const QByteArray &bytes);

// A folder only this user can write, for private copies of shared files: the user's runtime
// folder where it is the user's own and closed to others (no cleaner empties it while the user
// is logged in), else the temporary folder.
QString privateFolder();
