// The engine's questions to the desktop: link files, the data folder's access, a PDF viewer.
#include "installengine.h"

#include "adminlaunch.h"
#include "folderaccess.h"
#include "foldertree.h"
#include "pdfassociation.h"
#include "shelllinks.h"

#include <QFileInfo>

namespace {

// A registered handler class: "{" + 36 characters + "}" at least.
bool isClassId(QByteArray value)
{
    // A value may arrive with its terminating NUL counted in, 39 bytes for a 38-character class
    // id; left there, it would hide the closing brace from the test below.
    if (value.endsWith('\0'))
        value.chop(1);
    return value.size() >= 38 && value.startsWith('{') && value.endsWith('}');
}

// A store application's handler: "AppX" and 32 more characters.
bool isStoreApp(const QByteArray &name) { return name.size() == 36 && name.startsWith("AppX"); }

} // namespace

bool InstallEngine::createShellLink(const QString &target, const QString &arguments,
    const QString &workingFolder, const QString &description, const QString &iconFile,
    int iconIndex, int showCommand, const QString &linkFile)
{
    // Only the target and the link's own path are required; the other texts may be empty, and 0 is
    // a valid icon index and show command.
    if (target.isEmpty() || linkFile.isEmpty() || iconIndex < 0 || showCommand < 0)
        return false;
    ShellLink link;
    link.target = target;
    link.arguments = arguments;
    link.workingFolder = workingFolder;
    link.description = description;
    link.iconFile = iconFile;
    link.iconIndex = iconIndex;
    link.showCommand = showCommand;
    // Never written behind a link or into a folder another user could swap.
    return m_system.tree->isSafeFolder(QFileInfo(linkFile).path())
        && m_system.links->save(link, linkFile);
}

QString InstallEngine::shellLinkSuffix() const { return m_system.links->fileSuffix(); }

bool InstallEngine::allowAdminStart(const AdminRule &rule)
{
    // Without an adminLaunch part there is no rule to set, which counts as success;
    // adminStartCommand then names the program itself.
    return !m_system.adminLaunch || m_system.adminLaunch->allow(rule);
}

bool InstallEngine::revokeAdminStart(const QString &id)
{
    return !m_system.adminLaunch || m_system.adminLaunch->revoke(id);
}

// Both pointers must be valid: the fallback writes through them unchecked, clearing any arguments
// left from before.
void InstallEngine::adminStartCommand(
    const QString &program, QString *target, QString *arguments) const
{
    if (m_system.adminLaunch) {
        m_system.adminLaunch->linkCommand(program, target, arguments);
        return;
    }
    *target = program;
    arguments->clear();
}

bool InstallEngine::grantFolderAccess(const QString &path, bool contentsOnly)
{
    // exists follows links, so a link whose target is gone is refused too.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    return m_system.access->grantAll(path, contentsOnly);
}

// One hit among the three lookups is enough, and a malformed class id just moves on to the next.
// InstallJob::run only turns the answer into noPdfViewer; a missing viewer never fails an
// installation.
bool InstallEngine::hasPdfViewer() const
{
    const PdfAssociation &pdf = *m_system.pdf;
    QByteArray clsid;
    if (pdf.contentTypeClsid(&clsid) && isClassId(clsid))
        return true;
    for (const QByteArray &name : pdf.openWithProgIds()) {
        if (isStoreApp(name))
            return true;
    }
    return pdf.desktopEntryForPdf();
}
