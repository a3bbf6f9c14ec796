#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class InstallEngine;
class ScriptLauncher;

// How the installer's own copy goes once an uninstallation has ended: it cannot delete its
// running file, so it leaves a script that deletes the file, the program folder and its
// empty parents, and then itself.
namespace SelfRemoval {

// The Windows batch: waits until each setup file could be deleted, removes the program
// folder and its parents up to, not including, a drive root or the program-files folder,
// then deletes itself. Paths in native form, folders with a final '\'; programFilesFolder may
// be empty.
QStringList batchLines(const QString &programFolder, const QStringList &setupFiles,
    const QString &programFilesFolder, const QString &scriptPath);

// The same steps for /bin/sh, which may delete a running program and so needs no wait:
// parents are removed up to, not including, "/" or any of stopFolders. Paths with '/'.
QStringList shellLines(const QString &programFolder, const QStringList &setupFiles,
    const QStringList &stopFolders, const QString &scriptPath);

// Creates a file of a name no one has used in folder, exclusively and open to its owner alone
// (0700), and writes into it what contentFor gives for its full path. That path, or empty when
// it could not be written, and then no file of ours stays.
QString writeScript(const QString &folder, const QString &suffix,
    const std::function<QByteArray(const QString &path)> &contentFor);

// Writes the script in the launcher's form into the temporary folder and starts exactly that
// file, detached. False, and neither a script left nor anything started, when it could not be
// written or started.
bool run(const InstallEngine &engine, const ScriptLauncher &launcher, const QString &programFolder);

} // namespace SelfRemoval
