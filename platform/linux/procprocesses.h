#pragma once

#include "processlist.h"

#include <QHash>

// The process list from /proc (or another folder laid out like it, for tests). Kernel threads
// and processes whose parent pid is 0 are not listed. A program run by Wine or Proton is the
// loader to /proc/PID/exe; it is named by the first .exe of its command line instead.
//
// What a process's stat line says about it is kept from one snapshot to the next, keyed by pid
// and the inode of its folder: a process that ended and a later one with its pid get different
// folders. The program file name is read each time, since exec changes it. Not for use from
// several threads at once.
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
    QString m_root;
    // (pid, folder inode) -> parent pid, or 0 when the process is never listed.
    mutable QHash<QPair<qint64, quint64>, qint64> m_parents;
};
