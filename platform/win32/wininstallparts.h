#pragma once

#include "fileplacement.h"
#include "folderaccess.h"
#include "foldertree.h"
#include "pdfassociation.h"
#include "shelllinks.h"

// What the installer's engine asks of Windows, over the core's calls.

class WinFilePlacement : public FilePlacement
{
public:
    bool identifyHandle(int handle, Id *id) const override;
    bool identifyPath(const QString &path, Id *id) const override;
    bool replace(const QString &from, const QString &to) const override;
};

// Folders through the core: no reparse point entered or made through, each folder held
// while it is emptied. Windows keeps the modes to the access lists, so mode plays no part.
class WinFolderTree : public FolderTree
{
public:
    bool makeFolders(const QString &path, int mode) const override;
    bool remove(const QString &path, const Failure &failed = {}) const override;
    bool removeEmptyFolder(const QString &path) const override;
    bool rename(const QString &from, const QString &to) const override;
    // Windows has no single step that swaps two folders: always false.
    bool exchange(const QString &first, const QString &second) const override;
    bool isSafeFolder(const QString &path) const override;
};

// Shell links (.lnk) through the shell's COM object.
class WinShellLinks : public ShellLinks
{
public:
    QString fileSuffix() const override;
    bool save(const ShellLink &link, const QString &linkFile) override;
};

// Full control for Authenticated Users, merged into the folder's access list.
class WinFolderAccess : public FolderAccess
{
public:
    bool grantAll(const QString &folder, bool contentsOnly) override;
};

// The PDF content type and file type below HKEY_CLASSES_ROOT.
class WinPdfAssociation : public PdfAssociation
{
public:
    bool contentTypeClsid(QByteArray *value) const override;
    QList<QByteArray> openWithProgIds() const override;
    bool desktopEntryForPdf() const override;
};
