#pragma once

#include <QString>

// Whether a name has an owner on the session bus, asked with a short time limit: a session bus
// that hangs must not hold up the window. False without a session bus address (no autolaunch).
bool sessionBusHasName(const QString &name, int timeoutMs = 2000);
