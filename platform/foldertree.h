#pragma once

#include <QString>

#include <functional>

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
    // What could not be deleted: its path (for messages only) and whether it is a folder.
    using Failure = std::function<void(const QString &path, bool folder)>;
    // Deletes the file, the link (never what it points to) or the folder tree at path, entering
    // no link and leaving no folder it opened; false when nothing was there, anything stayed
    // (each entry that stayed goes to failed, deepest first) or a parent was refused as above.
    virtual bool remove(const QString &path, const Failure &failed = {}) const = 0;
    // Deletes the folder when it is empty; false when it stays or was refused.
    virtual bool removeEmptyFolder(const QString &path) const = 0;
    // Renames from to to within one folder, never over anything; false when nothing moved.
    virtual bool rename(const QString &from, const QString &to) const = 0;
    // Swaps the names of two folders within one folder in a single step, so that no instant
    // finds either name missing; false, and nothing moved, when either is a link or no folder
    // or the system cannot swap in one step.
    virtual bool exchange(const QString &first, const QString &second) const = 0;
    // Whether writing into the folder is safe: false when a part of its path that exists is a
    // link, no folder or another ordinary user's (a missing part is made later, checked then).
    virtual bool isSafeFolder(const QString &path) const = 0;
};
