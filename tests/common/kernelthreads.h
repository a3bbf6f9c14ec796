#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Kernel threads as /proc shows them, told by PF_KTHREAD in the flags of /proc/PID/stat, as the
// product tells them: in a pid namespace pid 2 is an ordinary process, and kernel threads are
// not shown at all.
namespace kernelthreads {

// The fields after the command's closing parenthesis, the state first; empty when unreadable.
inline QStringList statFields(const QString &pid, QString *name = nullptr)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromUtf8(stat.readAll());
    const int open = line.indexOf(QLatin1Char('('));
    const int close = line.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return {};
    if (name)
        *name = line.mid(open + 1, close - open - 1);
    return line.mid(close + 2).split(QLatin1Char(' '));
}

inline bool isKernelThread(qint64 pid)
{
    constexpr qulonglong kthreadFlag = 0x00200000;
    const QStringList fields = statFields(QString::number(pid));
    return (fields.value(6).toULongLong() & kthreadFlag) != 0;
}

inline QStringList names()
{
    QStringList found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &pid : pids) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        QString name;
        if (number && isKernelThread(id) && !statFields(pid, &name).isEmpty())
            found << name;
    }
    return found;
}

} // namespace kernelthreads
