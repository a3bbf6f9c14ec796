/*
 * Widens the core's foreground process id to qint64.
 */
#include "winforegroundwindow.h"

#include "foregroundprocess.h"

qint64 WinForegroundWindow::ownerPid() { return qint64(wincore::foregroundProcessId()); }
