#include "platform.h"

#include "winhostfacts.h"
#include "winsingleinstance.h"

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<WinHostFacts>();
    platform.singleInstance = std::make_unique<WinSingleInstance>();
}
