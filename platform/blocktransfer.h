#pragma once

#include <QtGlobal>

// Moves up to bytes from the current position of one open file to the current position of
// another inside the operating system, advancing both. Returns the number of bytes moved
// (0 at the end of the source), or -1 when the system cannot do it or failed: the caller
// then copies through its own buffer, which tells a read failure from a write failure.
qint64 transferInSystem(int sourceHandle, int targetHandle, qint64 bytes);
