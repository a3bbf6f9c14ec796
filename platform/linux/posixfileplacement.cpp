/*
 * Identifies files by device and inode number and moves one over another with rename.
 */
#include "posixfileplacement.h"

#include <QFile>

#include <cstdio>

#include <sys/stat.h>

namespace {

void fill(const struct stat &st, FilePlacement::Id *id)
{
    id->device = quint64(st.st_dev);
    id->file = quint64(st.st_ino);
    id->regular = S_ISREG(st.st_mode);
}

} // namespace

bool PosixFilePlacement::identifyHandle(int handle, Id *id) const
{
    struct stat st;
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return false;
    fill(st, id);
    return true;
}

// stat follows links, so a link gets its target's Id. On failure id stays untouched.
bool PosixFilePlacement::identifyPath(const QString &path, Id *id) const
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    fill(st, id);
    return true;
}

// An existing target is replaced in one step; a move to another file system fails.
bool PosixFilePlacement::replace(const QString &from, const QString &to) const
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
