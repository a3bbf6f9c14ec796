#pragma once

#include "processlist.h"

// The process list from /proc (or another folder laid out like it, for tests).
class ProcProcesses : public ProcessList
{
public:
    explicit ProcProcesses(const QString &procRoot = QStringLiteral("/proc"));
    QList<ProcessInfo> snapshot() const override;

private:
    QString m_root;
};
