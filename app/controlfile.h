#pragma once

#include "globals.h"

class PowerSwitch;

// kelvo.ctl in the data folder: scripts force a minimum plan level through it.
QString controlFilePath();

// Writes "BLUE", "ORANGE" or "RED" for level 1 to 3 and activates that level's scheme;
// any other level does nothing.
void writeControlFile(PlanLevel level, PowerSwitch &power);

// Deletes the file and activates Green's scheme.
void removeControlFile(PowerSwitch &power);

// The forced level, 0 when the file is missing, unreadable or holds anything else.
PlanLevel readControlFile();
