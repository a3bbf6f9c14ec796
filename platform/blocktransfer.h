#pragma once

#include <QtGlobal>

// Moving file contents inside the operating system, without a round trip through the caller.
class BlockTransfer
{
public:
    virtual ~BlockTransfer() = default;
    // Moves up to bytes from the current position of one open file to the current position of
    // another, advancing both. The number of bytes moved (0 at the end of the source), or -1
    // when the system cannot do it or failed: the caller then copies through its own buffer,
    // which tells a read failure from a write failure.
    virtual qint64 transfer(int sourceHandle, int targetHandle, qint64 bytes) = 0;
};
