#pragma once

#include <QList>
#include <QString>

struct ProcessInfo
{
    qint64 pid = 0;
    qint64 parentPid = 0;
    QString programFile; // the program file name without folder, e.g. chrome.exe
};

class ProcessList
{
public:
    virtual ~ProcessList() = default;
    // One snapshot of the running processes; empty when the system cannot be asked.
    virtual QList<ProcessInfo> snapshot() const = 0;
};
