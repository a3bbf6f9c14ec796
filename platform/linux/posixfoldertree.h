#pragma once

#include "foldertree.h"

#include <functional>

// The folder tree through folder handles (openat with O_NOFOLLOW, fstatat, unlinkat, mkdirat):
// below the trusted root every part of a path is opened without following a link and must
// belong to root or to this process's user; at and above it the administrator's choice is
// trusted. A path outside the root is checked from "/" on.
class PosixFolderTree : public FolderTree
{
public:
    explicit PosixFolderTree(const QString &trustedRoot);

    bool makeFolders(const QString &path, int mode) const override;
    bool remove(const QString &path) const override;
    bool removeEmptyFolder(const QString &path) const override;
    bool rename(const QString &from, const QString &to) const override;
    bool isSafeFolder(const QString &path) const override;

    // For tests: called once, after the first entry a deletion removed, so a test can swap a
    // folder while the walk holds it.
    void setAfterFirstRemoval(std::function<void()> hook) { m_afterFirstRemoval = std::move(hook); }

    // The trusted folder path, or the parts of the folder named by path, opened as above;
    // a handle the caller closes, or -1 (makeFolders: missing parts are made with mode).
    int openFolder(const QString &path, bool make = false, int mode = 0755) const;

private:
    bool removeEntry(int parent, const char *name, int depth) const;
    bool emptyFolder(int folder, int depth) const;
    void removed() const;

    QString m_root; // cleaned, with a final '/'
    mutable std::function<void()> m_afterFirstRemoval;
};
