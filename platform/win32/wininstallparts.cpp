#include "wininstallparts.h"

#include "fileidentity.h"
#include "folderacl.h"
#include "pdfassociation.h"
#include "shelllink.h"

#include <QDir>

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

QString WinShellLinks::fileSuffix() const { return QStringLiteral(".lnk"); }

bool WinShellLinks::save(const ShellLink &link, const QString &linkFile)
{
    wincore::ShellLinkSpec spec;
    spec.target = native(link.target);
    spec.arguments = link.arguments.toStdWString();
    spec.workingFolder = link.workingFolder.toStdWString();
    spec.description = link.description.toStdWString();
    spec.iconFile = native(link.iconFile);
    spec.iconIndex = link.iconIndex;
    spec.showCommand = link.showCommand;
    return wincore::saveShellLink(spec, native(linkFile));
}

bool WinFolderAccess::grantAll(const QString &folder, bool contentsOnly)
{
    return wincore::grantAuthenticatedUsers(native(folder), contentsOnly) == 0;
}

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

bool WinPdfAssociation::desktopEntryForPdf() const { return false; }
