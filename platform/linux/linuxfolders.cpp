/*
 * Maps a CSIDL number to a fixed folder below one root, which the constructor ends with '/' so
 * that the relative parts can simply be appended.
 */
#include "linuxfolders.h"

#include <QDir>

LinuxFolders::LinuxFolders(const QString &root)
    : m_root(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'))
{
}

QString LinuxFolders::rootFromEnvironment()
{
    QString root = qEnvironmentVariable("KELVARO_ROOT");
    if (root.isEmpty())
        return QStringLiteral("/");
    // A relative value is resolved against the current directory: "a/../b" in /tmp becomes
    // "/tmp/b", then gains its slash. Only "/" itself already ends with one here.
    root = QDir::cleanPath(QDir(root).absolutePath());
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString LinuxFolders::folderPath(int csidl) const
{
    const char *relative = nullptr;
    switch (csidl) {
    case Csidl::CommonAppData:
        relative = "var/lib/";
        break;
    case Csidl::ProgramFiles:
    case Csidl::ProgramFilesX86:
        relative = "opt/";
        break;
    case Csidl::CommonPrograms:
        relative = "usr/local/share/applications/";
        break;
    case Csidl::CommonStartup:
        relative = "etc/xdg/autostart/";
        break;
    case Csidl::System:
        relative = "usr/bin/";
        break;
    default:
        // A number without a counterpart gives a null string, never the bare root.
        return QString();
    }
    return m_root + QLatin1String(relative);
}
