/*
 * Moves bytes between two descriptors inside the kernel; one call may move fewer than asked.
 */
#include "sendfiletransfer.h"

#include <cerrno>

#include <sys/sendfile.h>

qint64 SendfileTransfer::transfer(int sourceHandle, int targetHandle, qint64 bytes)
{
    ssize_t moved;
    do {
        // With a null offset the source's own file position advances, so a further call continues
        // there.
        moved = ::sendfile(targetHandle, sourceHandle, nullptr, size_t(bytes));
    } while (moved < 0 && errno == EINTR);
    return moved;
}
