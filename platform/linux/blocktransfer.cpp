#include "blocktransfer.h"

#include <cerrno>

#include <sys/sendfile.h>

qint64 transferInSystem(int sourceHandle, int targetHandle, qint64 bytes)
{
    // sendfile works across file systems, where copy_file_range refuses.
    ssize_t moved;
    do {
        moved = ::sendfile(targetHandle, sourceHandle, nullptr, size_t(bytes));
    } while (moved < 0 && errno == EINTR);
    return moved;
}
