#include "shscriptlauncher.h"

#include <QFile>
#include <QProcess>

QString ShScriptLauncher::fileSuffix() const { return QStringLiteral(".sh"); }

QByteArray ShScriptLauncher::content(const QStringList &lines) const
{
    return QFile::encodeName(lines.join(u'\n') + u'\n');
}

bool ShScriptLauncher::start(const QString &script) const
{
    // The shell by its full path, never one found on PATH; in the root, which no script removes.
    return QProcess::startDetached(QStringLiteral("/bin/sh"), { script }, QStringLiteral("/"));
}
