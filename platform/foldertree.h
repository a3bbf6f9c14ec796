#pragma once

#include <QString>

// Making, renaming and deleting the installer's folders where other users may have planted
// links or swapped folders: nothing is reached through a link, at any depth, and no folder
// owned by another ordinary user is entered. Paths are absolute, with '/' separators.
class FolderTree
{
public:
    virtual ~FolderTree() = default;
    // Makes the folder and its missing parents, new ones with exactly mode (0755: the caller's
    // umask plays no part); false when a part is a link or no folder, belongs to another
    // ordinary user, or cannot be made.
    virtual bool makeFolders(const QString &path, int mode) const = 0;
    // Deletes the file, the link (never what it points to) or the folder tree at path, entering
    // no link and leaving no folder it opened; true when nothing is left there, false when
    // anything stayed or a parent was refused as above.
    virtual bool remove(const QString &path) const = 0;
    // Deletes the folder when it is empty; false when it stays or was refused.
    virtual bool removeEmptyFolder(const QString &path) const = 0;
    // Renames from to to within one folder, never over anything; false when nothing moved.
    virtual bool rename(const QString &from, const QString &to) const = 0;
    // Whether the folder exists and is reached as makeFolders would reach it; false otherwise.
    virtual bool isSafeFolder(const QString &path) const = 0;
};
