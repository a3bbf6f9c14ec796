/*
 * Copies the core's process entries into Qt types; the list is emptied first, so a failed snapshot
 * leaves no old entries behind.
 */
#include "winprocesslist.h"

#include "processsnapshot.h"

bool WinProcessList::snapshot(QList<ProcessInfo> *out) const
{
    out->clear();
    std::vector<wincore::ProcessEntry> entries;
    if (!wincore::snapshotProcesses(&entries))
        return false;
    out->reserve(qsizetype(entries.size()));
    for (const wincore::ProcessEntry &entry : entries)
        out->append(
            { qint64(entry.pid), qint64(entry.parentPid), QString::fromStdWString(entry.exeFile) });
    return true;
}
