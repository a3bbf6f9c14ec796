#include "xdgdesktopshell.h"

#include "xdgapplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// PATH's absolute folders: a relative one would make what runs depend on the current folder.
QStringList absolutePathFolders()
{
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    return folders;
}

// The program in an absolute PATH folder, or empty.
QString findOnPath(const QString &program)
{
    const QStringList folders = absolutePathFolders();
    // findExecutable searches the whole PATH when given no folders.
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(program, folders);
}

} // namespace

XdgDesktopShell::XdgDesktopShell(const QString &elevation, bool (*administrator)())
    : m_elevation(elevation)
    , m_administrator(administrator)
{
}

bool XdgDesktopShell::effectiveUserIsRoot() { return geteuid() == 0; }

bool XdgDesktopShell::openDocument(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        return false;
    if (!hasApplicationFor(QMimeDatabase().mimeTypeForFile(file).name()))
        return false;
    // Not QDesktopServices: it looks the opener up through every PATH entry, relative ones too.
    const QString opener = findOnPath(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && QProcess::startDetached(opener, { file.absoluteFilePath() });
}

bool XdgDesktopShell::powerOptionsCommand(QString *program, QStringList *arguments) const
{
    struct Candidate
    {
        const char *program;
        const char *argument; // null: none
    };
    static const Candidate candidates[] = {
        { "gnome-control-center", "power" },
        { "systemsettings", "kcm_powerdevilprofilesconfig" },
        { "xfce4-power-manager-settings", nullptr },
    };
    for (const Candidate &candidate : candidates) {
        const QString found = findOnPath(QLatin1String(candidate.program));
        if (found.isEmpty())
            continue;
        *program = found;
        *arguments = candidate.argument ? QStringList { QLatin1String(candidate.argument) }
                                        : QStringList();
        return true;
    }
    return false;
}

bool XdgDesktopShell::startInstaller(const QString &path)
{
    QFile file(path);
    if (!file.exists()
        || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    const QFileInfo elevation(m_elevation);
    if (m_administrator() || !elevation.isFile() || !elevation.isExecutable())
        return QProcess::startDetached(path, {}, folder);
    // pkexec hands the program a fresh environment: the installer's window needs the display
    // it was asked from, and env is a program the user is shown and polkit knows.
    QStringList arguments;
    const QFileInfo env(QStringLiteral("/usr/bin/env"));
    for (const char *name : { "DISPLAY", "XAUTHORITY" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty() && env.isFile() && env.isExecutable())
            arguments << QLatin1String(name) + u'=' + value;
    }
    if (!arguments.isEmpty())
        arguments.prepend(env.filePath());
    arguments << path;
    return QProcess::startDetached(m_elevation, arguments, folder);
}
