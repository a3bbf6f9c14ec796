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
    // Fills out with one snapshot of the running processes; false, with out empty, when the
    // system cannot be asked (an empty list is a valid answer).
    virtual bool snapshot(QList<ProcessInfo> *out) const = 0;
};
