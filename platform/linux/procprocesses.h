#pragma once

#include "processlist.h"

// The process list from /proc (or another folder laid out like it, for tests). Kernel threads
// and processes whose parent pid is 0 are not listed.
class ProcProcesses : public ProcessList
{
public:
    explicit ProcProcesses(const QString &procRoot = QStringLiteral("/proc"));
    bool snapshot(QList<ProcessInfo> *out) const override;

private:
    QString m_root;
};
