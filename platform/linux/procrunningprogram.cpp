/*
 * Resolves the kernel's link to this process's program file; empty when that path no longer
 * exists.
 */
#include "procrunningprogram.h"

#include <QFileInfo>

QString ProcRunningProgram::filePath() const
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
