#pragma once

#include "planlevel.h"

// kelvo.ctl in the data folder: scripts force a minimum plan level through it. These only
// touch the file; activating a scheme is the caller's.
QString controlFilePath(const QString &dataFolder);

// Writes "BLUE", "ORANGE" or "RED" for level 1 to 3. False for any other level, and when the
// file could not be replaced (a read-only control file stays as it is).
bool writeControlFile(const QString &dataFolder, PlanLevel level);

// Deletes the file; false when it is still there.
bool removeControlFile(const QString &dataFolder);

// The forced level, 0 when the file is missing, unreadable or holds anything else.
PlanLevel readControlFile(const QString &dataFolder);
