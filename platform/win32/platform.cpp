#include "platform.h"

#include "winfolders.h"
#include "wininstallerhost.h"
#include "winpowerswitch.h"
#include "winresourcestrings.h"
#include "winschemeregistry.h"

std::unique_ptr<Platform> createPlatform()
{
    auto platform = std::make_unique<Platform>();
    platform->folders = std::make_unique<WinFolders>();
    platform->schemes = std::make_unique<WinSchemeRegistry>();
    platform->resources = std::make_unique<WinResourceStrings>();
    platform->power = std::make_unique<WinPowerSwitch>();
    platform->installer = std::make_unique<WinInstallerHost>();
    return platform;
}
