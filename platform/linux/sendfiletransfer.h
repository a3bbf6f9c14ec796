#pragma once

#include "blocktransfer.h"

// sendfile(2): works across file systems, where copy_file_range refuses.
class SendfileTransfer : public BlockTransfer
{
public:
    qint64 transfer(int sourceHandle, int targetHandle, qint64 bytes) override;
};
