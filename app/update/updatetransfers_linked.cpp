/*
 * Calls the entry point as a directly linked function, leaving the error string unused.
 */
#include "updatetransfers.h"

std::unique_ptr<UpdateTransfers> UpdateTransfers::create(const Settings &settings, QString *)
{
    return std::unique_ptr<UpdateTransfers>(kelvoCreateUpdateTransfers(&settings));
}
