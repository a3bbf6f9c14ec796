#include "procprocesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray readSmall(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// The parent pid from /proc/PID/stat; the name field may hold blanks and parentheses, so
// the fields are counted from the last ')'.
qint64 parentPid(const QByteArray &stat)
{
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

} // namespace

ProcProcesses::ProcProcesses(const QString &procRoot)
    : m_root(procRoot)
{
}

QList<ProcessInfo> ProcProcesses::snapshot() const
{
    QList<ProcessInfo> list;
    const QStringList entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString base = m_root + QLatin1Char('/') + entry + QLatin1Char('/');
        ProcessInfo info;
        info.pid = pid;
        info.parentPid = parentPid(readSmall(base + QLatin1String("stat")));
        // Kernel threads and processes without a parent never count.
        if (info.parentPid <= 0)
            continue;
        const QString exe = QFileInfo(base + QLatin1String("exe")).symLinkTarget();
        if (!exe.isEmpty()) {
            info.programFile = QFileInfo(exe).fileName();
        } else {
            const QByteArray cmdline = readSmall(base + QLatin1String("cmdline"));
            const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
            if (!argv0.isEmpty())
                info.programFile = QFileInfo(QFile::decodeName(argv0)).fileName();
            else
                info.programFile
                    = QString::fromLocal8Bit(readSmall(base + QLatin1String("comm"))).trimmed();
        }
        if (!info.programFile.isEmpty())
            list.append(info);
    }
    return list;
}
