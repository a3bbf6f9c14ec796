#include "blocktransfer.h"

// No transfer inside the system here: every byte goes through the caller's buffer.
qint64 transferInSystem(int, int, qint64) { return -1; }
