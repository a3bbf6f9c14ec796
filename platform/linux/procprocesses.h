#pragma once

#include "processlist.h"

#include <QHash>

// The process list from /proc (or another folder laid out like it, for tests). Kernel threads
// and processes whose parent pid is 0 are not listed. A program run by Wine or Proton is the
// loader to /proc/PID/exe; it is named by the first .exe of its command line instead.
//
// A check runs every few seconds and nearly every process was there at the last one, so what
// was read about a process is kept from one snapshot to the next, keyed by pid and the inode of
// its folder: a process that ended and a later one with its pid get different folders. Only new
// folders are read, apart from one thing: exec keeps both pid and folder but changes the
// program, so a known process's name is read again at the next check and then every 32nd: a
// launcher or shell that execs the program shows it at the next check, a late exec within 32.
// Not for use from several threads at once.
class ProcProcesses : public ProcessList
{
public:
    explicit ProcProcesses(const QString &procRoot = QStringLiteral("/proc"));
    bool snapshot(QList<ProcessInfo> *out) const override;

    // The file name of the first .exe in a command line as /proc/PID/cmdline holds it (arguments
    // ended by NUL, each a path with '\\' or '/', or a whole Windows command line); empty when
    // it names none.
    static QString windowsProgramName(const QByteArray &commandLine);

private:
    struct Known
    {
        qint64 parentPid = 0; // 0: never listed
        QString programFile;
        quint32 firstCheck = 0;
        quint32 lastCheck = 0;
    };

    QString m_root;
    // (pid, folder inode) -> what was read about the process.
    mutable QHash<QPair<qint64, quint64>, Known> m_known;
    mutable quint32 m_check = 0;
};
