#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Scripts that outlive the program that writes them, as the installer's self-removal needs:
// the language this system runs them in, and their start.
class ScriptLauncher
{
public:
    enum class Form {
        Batch, // cmd.exe; paths in native form
        Shell, // /bin/sh; paths with '/'
    };

    virtual ~ScriptLauncher() = default;
    // The language a script is written in here.
    virtual Form form() const = 0;
    // The ending of a script file's name, with its dot (".bat", ".sh").
    virtual QString fileSuffix() const = 0;
    // The file's bytes for these lines, with the line ends and encoding the interpreter reads.
    virtual QByteArray content(const QStringList &lines) const = 0;
    // Starts the script file detached from this process, in a working folder that is none of
    // those the script removes; false, and nothing started, when the interpreter is unknown or
    // could not be started.
    virtual bool start(const QString &script) const = 0;
};
