#include "platform.h"

#include "linuxhostfacts.h"
#include "localsocketinstance.h"

void addDesktopParts(Platform &platform)
{
    platform.host = std::make_unique<LinuxHostFacts>();
    platform.singleInstance = std::make_unique<LocalSocketInstance>();
}
