/*
 * Implements the installer's file, folder, shortcut, access and PDF association parts on Windows.
 * Most methods convert Qt paths to native wide strings, call the core and translate the answer
 * back. The folder methods that remove or rename first ask the core whether the containing path
 * has a refused part, and touch nothing if so.
 */
#include "wininstallparts.h"

#include "core/foldertree.h"
#include "core/pdfassociation.h"
#include "fileidentity.h"
#include "folderacl.h"
#include "shelllink.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

void fill(const wincore::FileIdentity &from, FilePlacement::Id *id)
{
    id->device = from.volume;
    id->file = from.index;
    id->regular = from.regular;
}

} // namespace

// On failure *id keeps its former content, so it may be read only after true; identifyPath behaves
// the same way.
bool WinFilePlacement::identifyHandle(int handle, Id *id) const
{
    wincore::FileIdentity found;
    if (!wincore::identifyDescriptor(handle, &found))
        return false;
    fill(found, id);
    return true;
}

bool WinFilePlacement::identifyPath(const QString &path, Id *id) const
{
    wincore::FileIdentity found;
    if (!wincore::identifyPath(native(path), &found))
        return false;
    fill(found, id);
    return true;
}

bool WinFilePlacement::replace(const QString &from, const QString &to) const
{
    return wincore::replaceFile(native(from), native(to));
}

// The second parameter, unnamed here, has no effect on Windows.
bool WinFolderTree::makeFolders(const QString &path, int) const
{
    return wincore::makeFolders(native(path));
}

bool WinFolderTree::remove(const QString &path, const Failure &failed) const
{
    // The check covers the containing folder, not the item itself: for "C:/a/b" it looks at
    // "C:/a". It must come first, so that removeTree never runs below a refused path.
    if (!wincore::hasRefusedPart(native(QFileInfo(path).path()))
        && wincore::removeTree(native(path)))
        return true;
    // Reported once for the whole path, not for each entry left behind. The flag tells whether it
    // is a folder; a trailing slash settles that even when the item can no longer be examined.
    if (failed)
        failed(path, path.endsWith(u'/') || QFileInfo(path).isDir());
    return false;
}

bool WinFolderTree::removeEmptyFolder(const QString &path) const
{
    // RemoveDirectoryW refuses a folder that still has content, so no separate test for emptiness
    // is needed.
    return !wincore::hasRefusedPart(native(QFileInfo(path).path()))
        && RemoveDirectoryW(native(path).c_str()) != 0;
}

// Works only within one folder, so a single check of the containing path covers both names. The
// folders are compared as text, so two spellings of the same folder are refused.
bool WinFolderTree::rename(const QString &from, const QString &to) const
{
    // Without MOVEFILE_REPLACE_EXISTING nothing at to is replaced.
    return QFileInfo(from).path() == QFileInfo(to).path()
        && !wincore::hasRefusedPart(native(QFileInfo(from).path()))
        && MoveFileExW(native(from).c_str(), native(to).c_str(), 0) != 0;
}

// No exchange of two folders is offered; callers get false and both stay untouched.
bool WinFolderTree::exchange(const QString &, const QString &) const { return false; }

// Unlike the checks above, this one includes the last part of the path itself.
bool WinFolderTree::isSafeFolder(const QString &path) const
{
    return !wincore::hasRefusedPart(native(path));
}

QString WinShellLinks::fileSuffix() const { return QStringLiteral(".lnk"); }

bool WinShellLinks::save(const ShellLink &link, const QString &linkFile)
{
    wincore::ShellLinkFields fields;
    fields.target = native(link.target);
    // These three keep their slashes here because saveShellLink turns them into backslashes
    // itself.
    fields.arguments = link.arguments.toStdWString();
    fields.workingFolder = link.workingFolder.toStdWString();
    fields.description = link.description.toStdWString();
    fields.iconFile = native(link.iconFile);
    fields.iconIndex = link.iconIndex;
    fields.showCommand = link.showCommand;
    return wincore::saveShellLink(fields, native(linkFile));
}

bool WinFolderAccess::grantAll(const QString &folder, bool contentsOnly)
{
    // The core returns 0 for success, hence the comparison.
    return wincore::grantAuthenticatedUsers(native(folder), contentsOnly) == 0;
}

// *value is written only on success. The bytes are copied with their length, so embedded zeros
// survive.
bool WinPdfAssociation::contentTypeClsid(QByteArray *value) const
{
    std::string bytes;
    if (!wincore::pdfContentTypeClsid(HKEY_CLASSES_ROOT, &bytes))
        return false;
    *value = QByteArray(bytes.data(), qsizetype(bytes.size()));
    return true;
}

QList<QByteArray> WinPdfAssociation::openWithProgIds() const
{
    QList<QByteArray> names;
    for (const std::string &name : wincore::pdfOpenWithProgIds(HKEY_CLASSES_ROOT))
        names << QByteArray(name.data(), qsizetype(name.size()));
    return names;
}

// Desktop entries belong to freedesktop systems, so the answer here is fixed.
bool WinPdfAssociation::desktopEntryForPdf() const { return false; }
