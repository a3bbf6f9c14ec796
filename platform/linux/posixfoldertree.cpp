#include "posixfoldertree.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Folders nested deeper than this are left (and reported) rather than running out of handles.
constexpr int kMaxDepth = 200;
// Entries that another user keeps adding while the walk empties a folder: a few more rounds,
// then the folder is reported as resisting.
constexpr int kEmptyRounds = 4;

class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A folder of root's or ours: another ordinary user could swap what lies in it.
bool trustedOwner(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)
        && (st.st_uid == 0 || st.st_uid == ::geteuid());
}

int openChild(int parent, const char *name)
{
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

QString cleaned(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    if (!clean.endsWith(QLatin1Char('/')))
        clean += QLatin1Char('/');
    return clean;
}

// The path's parent and last part; false for a relative path or the root folder itself.
bool split(const QString &path, QString *parent, QByteArray *name)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    const QString clean = QDir::cleanPath(path);
    const int slash = int(clean.lastIndexOf(QLatin1Char('/')));
    if (slash < 0 || slash + 1 >= clean.size())
        return false;
    *parent = clean.left(slash + 1);
    *name = QFile::encodeName(clean.mid(slash + 1));
    return true;
}

} // namespace

PosixFolderTree::PosixFolderTree(const QString &trustedRoot)
    : m_root(cleaned(trustedRoot.isEmpty() ? QStringLiteral("/") : trustedRoot))
{
}

int PosixFolderTree::openFolder(const QString &path, Open how, int mode) const
{
    if (!path.startsWith(QLatin1Char('/')))
        return -1;
    const QString clean = cleaned(path);
    // The root and the folders above it are the administrator's choice, made as named.
    const QString anchor = clean.startsWith(m_root) ? m_root : QStringLiteral("/");
    const QByteArray anchorName = QFile::encodeName(anchor);
    Fd folder(::open(anchorName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 && errno == ENOENT && how == Open::Make && QDir().mkpath(anchor))
        folder.reset(::open(anchorName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return -1;
    const QStringList parts = clean.mid(anchor.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QByteArray name = QFile::encodeName(part);
        bool made = false;
        if (how == Open::Make && ::mkdirat(folder.get(), name.constData(), mode_t(mode)) == 0)
            made = true;
        Fd child(openChild(folder.get(), name.constData()));
        if (child.get() < 0 && errno == ENOENT && how == Open::UpToMissing)
            break;
        if (child.get() < 0 || !trustedOwner(child.get()))
            return -1;
        // The umask took its share at mkdirat.
        if (made && ::fchmod(child.get(), mode_t(mode)) != 0)
            return -1;
        folder.reset(child.release());
    }
    return folder.release();
}

bool PosixFolderTree::makeFolders(const QString &path, int mode) const
{
    const Fd folder(openFolder(path, Open::Make, mode));
    return folder.get() >= 0;
}

bool PosixFolderTree::exchange(const QString &first, const QString &second) const
{
    QString firstParent;
    QString secondParent;
    QByteArray firstName;
    QByteArray secondName;
    if (!split(first, &firstParent, &firstName) || !split(second, &secondParent, &secondName)
        || firstParent != secondParent)
        return false;
    const Fd parent(openFolder(firstParent));
    if (parent.get() < 0)
        return false;
    // Only real folders trade places; the parent is held, so the names are checked where
    // they are swapped.
    for (const QByteArray &name : { firstName, secondName }) {
        struct stat st;
        if (::fstatat(parent.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(st.st_mode))
            return false;
    }
    return ::renameat2(parent.get(), firstName.constData(), parent.get(), secondName.constData(),
               RENAME_EXCHANGE)
        == 0;
}

bool PosixFolderTree::isSafeFolder(const QString &path) const
{
    const Fd folder(openFolder(path, Open::UpToMissing));
    return folder.get() >= 0;
}

void PosixFolderTree::removed() const
{
    if (m_afterFirstRemoval) {
        const std::function<void()> hook = std::move(m_afterFirstRemoval);
        m_afterFirstRemoval = nullptr;
        hook();
    }
}

bool PosixFolderTree::removeEntry(
    int parent, const QByteArray &name, const QString &path, int depth, const Failure &failed) const
{
    const auto fail = [&](bool folder) {
        if (failed)
            failed(path, folder);
        return false;
    };
    struct stat st;
    if (::fstatat(parent, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT && depth > 0 ? true : fail(false);
    if (!S_ISDIR(st.st_mode)) {
        // A link goes as a link.
        if (::unlinkat(parent, name.constData(), 0) == 0) {
            removed();
            return true;
        }
        return errno == ENOENT && depth > 0 ? true : fail(false);
    }
    Fd folder(openChild(parent, name.constData()));
    if (folder.get() < 0) {
        // Swapped for a link or a file since: that goes instead, as itself.
        if (errno == ELOOP || errno == ENOTDIR) {
            if (::unlinkat(parent, name.constData(), 0) != 0)
                return fail(false);
            removed();
            return true;
        }
        return errno == ENOENT && depth > 0 ? true : fail(true);
    }
    // Whatever happens to the name meanwhile, the walk stays in the folder it opened.
    const QString inside = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    bool ok = depth < kMaxDepth && emptyFolder(folder.get(), inside, depth + 1, failed);
    folder.reset(-1);
    // The name may now stand for another folder (never entered) or for a link planted in
    // place of the one emptied, which goes as a link.
    if (ok
        && (::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0
            || (errno == ENOTDIR && ::unlinkat(parent, name.constData(), 0) == 0)
            || errno == ENOENT)) {
        removed();
        return true;
    }
    if (failed)
        failed(inside, true);
    return false;
}

bool PosixFolderTree::emptyFolder(
    int folder, const QString &path, int depth, const Failure &failed) const
{
    for (int round = 0; round < kEmptyRounds; ++round) {
        const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listed < 0)
            return false;
        DIR *dir = ::fdopendir(listed);
        if (!dir) {
            ::close(listed);
            return false;
        }
        std::vector<QByteArray> names;
        while (const dirent *entry = ::readdir(dir)) {
            const char *n = entry->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            names.emplace_back(n);
        }
        ::closedir(dir);
        if (names.empty())
            return true;
        bool ok = true;
        for (const QByteArray &name : names)
            ok = removeEntry(folder, name, path + QFile::decodeName(name), depth, failed) && ok;
        if (!ok)
            return false;
    }
    return false;
}

bool PosixFolderTree::remove(const QString &path, const Failure &failed) const
{
    QString parentPath;
    QByteArray name;
    const Fd parent(split(path, &parentPath, &name) ? openFolder(parentPath) : -1);
    if (parent.get() < 0) {
        if (failed)
            failed(path, false);
        return false;
    }
    return removeEntry(parent.get(), name, path, 0, failed);
}
bool PosixFolderTree::removeEmptyFolder(const QString &path) const
{
    QString parentPath;
    QByteArray name;
    if (!split(path, &parentPath, &name))
        return false;
    const Fd parent(openFolder(parentPath));
    return parent.get() >= 0 && ::unlinkat(parent.get(), name.constData(), AT_REMOVEDIR) == 0;
}

bool PosixFolderTree::rename(const QString &from, const QString &to) const
{
    QString fromParent;
    QString toParent;
    QByteArray fromName;
    QByteArray toName;
    if (!split(from, &fromParent, &fromName) || !split(to, &toParent, &toName)
        || fromParent != toParent)
        return false;
    const Fd parent(openFolder(fromParent));
    if (parent.get() < 0)
        return false;
    // Never over anything: a link or folder planted at to stays and the rename fails.
    if (::renameat2(
            parent.get(), fromName.constData(), parent.get(), toName.constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: checked just before instead.
    struct stat st;
    if (::fstatat(parent.get(), toName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
        || errno != ENOENT)
        return false;
    return ::renameat(parent.get(), fromName.constData(), parent.get(), toName.constData()) == 0;
}
