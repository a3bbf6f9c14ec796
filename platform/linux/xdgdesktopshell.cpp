#include "xdgdesktopshell.h"

#include "xdgapplications.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <unistd.h>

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
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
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
    // A relative folder in PATH would make the program depend on the current folder.
    QStringList folders;
    for (const QString &folder : qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    }
    // findExecutable searches the whole PATH when given no folders.
    if (folders.isEmpty())
        return false;
    for (const Candidate &candidate : candidates) {
        const QString found
            = QStandardPaths::findExecutable(QLatin1String(candidate.program), folders);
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
