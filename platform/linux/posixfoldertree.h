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
    bool remove(const QString &path, const Failure &failed = {}) const override;
    bool removeEmptyFolder(const QString &path) const override;
    bool rename(const QString &from, const QString &to) const override;
    bool exchange(const QString &first, const QString &second) const override;
    bool isSafeFolder(const QString &path) const override;

    // For tests: called once, after the first entry a deletion removed, so a test can swap a
    // folder while the walk holds it.
    void setAfterFirstRemoval(std::function<void()> hook) { m_afterFirstRemoval = std::move(hook); }

private:
    enum class Open { Existing, Make, UpToMissing };
    // The folder named by path, opened as above (Make: missing parts are made with mode;
    // UpToMissing: the deepest existing one); a handle the caller closes, or -1.
    int openFolder(const QString &path, Open how = Open::Existing, int mode = 0755) const;
    bool removeEntry(int parent, const QByteArray &name, const QString &path, int depth,
        const Failure &failed) const;
    bool emptyFolder(int folder, const QString &path, int depth, const Failure &failed) const;
    void removed() const;

    QString m_root; // cleaned, with a final '/'
    mutable std::function<void()> m_afterFirstRemoval;
};
