/*
 * Returns the core's program path with Qt's forward slashes.
 */
#include "winrunningprogram.h"

#include "programfile.h"

#include <QDir>

QString WinRunningProgram::filePath() const
{
    return QDir::fromNativeSeparators(QString::fromStdWString(wincore::programFilePath()));
}
