#include "winscriptlauncher.h"

#include "specialfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString WinScriptLauncher::fileSuffix() const { return QStringLiteral(".bat"); }

QByteArray WinScriptLauncher::content(const QStringList &lines) const
{
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toLocal8Bit();
}

bool WinScriptLauncher::start(const QString &script) const
{
    // Started by its full path from the system folder, never one found elsewhere.
    const QString system = m_folders.folderPath(Csidl::System);
    if (system.isEmpty())
        return false;
    // In the script's own folder, the temporary one, which it does not remove.
    return QProcess::startDetached(system + QLatin1String("cmd.exe"),
        { QStringLiteral("/c"), QDir::toNativeSeparators(script) },
        QDir::toNativeSeparators(QFileInfo(script).absolutePath()));
}
