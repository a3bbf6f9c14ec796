#include "selfremoval.h"

#include "installengine.h"
#include "productinfo.h"
#include "scriptlauncher.h"
#include "specialfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// A path as cmd.exe reads it inside double quotes: '%' would start a variable.
QString batchPath(const QString &path)
{
    QString out = path;
    return out.replace(u'%', QLatin1String("%%"));
}

// A path as /bin/sh reads it: single quotes keep everything but a single quote, which
// closes, is escaped and opens again.
QString shellPath(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return u'\'' + path.replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

// The folder above folder (both with a final separator); empty at the top.
QString parentOf(const QString &folder, QChar separator)
{
    const qsizetype cut = folder.lastIndexOf(separator, folder.size() - 2);
    return cut < 0 ? QString() : folder.left(cut + 1);
}

QString withSlash(const QString &path) { return path.endsWith(u'/') ? path : path + u'/'; }

// A path in the batch's form, whichever system wrote it.
QString backslashed(QString path) { return path.replace(u'/', u'\\'); }

// The deepest folder that holds both paths (with a final '/').
QString commonFolder(const QString &a, const QString &b)
{
    QString common = withSlash(a);
    while (!common.isEmpty() && !withSlash(b).startsWith(common))
        common = parentOf(common, u'/');
    return common;
}

// The script's lines in the given form, for the engine's folders.
QStringList scriptLines(const InstallEngine &engine, ScriptLauncher::Form form,
    const QString &programFolder, const QString &scriptPath)
{
    QString programFiles = engine.folderPath(Csidl::ProgramFilesX86);
    if (programFiles.isEmpty())
        programFiles = engine.folderPath(Csidl::ProgramFiles);
    if (form == ScriptLauncher::Form::Batch) {
        return SelfRemoval::batchLines(backslashed(withSlash(programFolder)), Product::setupFiles(),
            backslashed(programFiles), backslashed(scriptPath));
    }
    // The system's root holds both the program files and the common data folder.
    const QStringList stops { programFiles,
        commonFolder(programFiles, engine.folderPath(Csidl::CommonAppData)) };
    return SelfRemoval::shellLines(programFolder, Product::setupFiles(), stops, scriptPath);
}

} // namespace

namespace SelfRemoval {

QStringList batchLines(const QString &programFolder, const QStringList &setupFiles,
    const QString &programFilesFolder, const QString &scriptPath)
{
    QStringList lines { QStringLiteral("@echo off"), QStringLiteral("cd \\"),
        QStringLiteral(":repeat") };
    for (const QString &file : setupFiles) {
        const QString path = batchPath(programFolder + file);
        lines << QStringLiteral("del \"%1\"").arg(path)
              << QStringLiteral("if exist \"%1\" goto repeat").arg(path);
    }
    lines << QStringLiteral("rmdir \"%1\"").arg(batchPath(programFolder));
    for (QString parent = parentOf(programFolder, u'\\'); parent.size() > 2;
         parent = parentOf(parent, u'\\')) {
        const bool driveRoot = parent.size() == 3 && parent.endsWith(QLatin1String(":\\"));
        if (driveRoot || parent.compare(programFilesFolder, Qt::CaseInsensitive) == 0)
            break;
        lines << QStringLiteral("rmdir \"%1\"").arg(batchPath(parent));
    }
    lines << QStringLiteral("del \"%1\"").arg(batchPath(scriptPath));
    return lines;
}

QStringList shellLines(const QString &programFolder, const QStringList &setupFiles,
    const QStringList &stopFolders, const QString &scriptPath)
{
    QStringList stops { QStringLiteral("/") };
    for (const QString &stop : stopFolders) {
        if (!stop.isEmpty())
            stops << withSlash(stop);
    }
    // rmdir only ever removes an empty folder; nothing here removes a tree.
    QStringList lines { QStringLiteral("#!/bin/sh") };
    const QString folder = withSlash(programFolder);
    for (const QString &file : setupFiles)
        lines << QStringLiteral("rm -f %1").arg(shellPath(folder + file));
    lines << QStringLiteral("rmdir %1 2>/dev/null").arg(shellPath(folder));
    for (QString parent = parentOf(folder, u'/'); !parent.isEmpty() && !stops.contains(parent);
         parent = parentOf(parent, u'/'))
        lines << QStringLiteral("rmdir %1 2>/dev/null").arg(shellPath(parent));
    lines << QStringLiteral("rm -f %1").arg(shellPath(scriptPath));
    return lines;
}

QString writeScript(const QString &folder, const QString &suffix,
    const std::function<QByteArray(const QString &path)> &contentFor)
{
    if (folder.isEmpty())
        return QString();
    // A name nobody could have planted beforehand, and the file made new: never one that
    // was there, nor a link's target.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = withSlash(folder) + QLatin1String("kelvaro-uninstall-")
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + suffix;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
                continue;
            return QString();
        }
        const QByteArray content = contentFor(path);
        const bool written = file.write(content) == content.size() && file.flush();
        file.close();
        if (written && file.error() == QFileDevice::NoError)
            return path;
        file.remove();
        return QString();
    }
    return QString();
}

bool run(const InstallEngine &engine, const ScriptLauncher &launcher, const QString &programFolder)
{
    const QString script
        = writeScript(QDir::tempPath(), launcher.fileSuffix(), [&](const QString &path) {
              return launcher.content(scriptLines(engine, launcher.form(), programFolder, path));
          });
    if (script.isEmpty())
        return false;
    if (launcher.start(script))
        return true;
    // Nothing will run it: no script of ours stays behind.
    QFile::remove(script);
    return false;
}

} // namespace SelfRemoval
