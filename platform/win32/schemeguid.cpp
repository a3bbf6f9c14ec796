/*
 * Copies a QUuid member by member into the core's GUID structure, values unchanged.
 */
#include "schemeguid.h"

wincore::SchemeGuid schemeGuidFromUuid(const QUuid &uuid)
{
    wincore::SchemeGuid guid;
    guid.data1 = uuid.data1;
    guid.data2 = uuid.data2;
    guid.data3 = uuid.data3;
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = uuid.data4[i];
    return guid;
}
