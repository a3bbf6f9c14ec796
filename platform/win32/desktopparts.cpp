#include "platform.h"

#include "winhostfacts.h"

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<WinHostFacts>();
}
