#include "winprocesslist.h"

#include "processsnapshot.h"

QList<ProcessInfo> WinProcessList::snapshot() const
{
    QList<ProcessInfo> list;
    std::vector<wincore::ProcessEntry> entries;
    if (!wincore::snapshotProcesses(&entries))
        return list;
    list.reserve(qsizetype(entries.size()));
    for (const wincore::ProcessEntry &entry : entries)
        list.append(
            { qint64(entry.pid), qint64(entry.parentPid), QString::fromStdWString(entry.exeFile) });
    return list;
}
