#include "platform.h"

#include "envstrings.h"
#include "linuxfolders.h"
#include "linuxinstallerhost.h"
#include "powerprofiles.h"
#include "procprocesses.h"

#include <QDir>

namespace {

// One daemon connection serves both the scheme list and the switch.
class PowerSwitchRef : public PowerSwitch
{
public:
    explicit PowerSwitchRef(PowerProfiles *profiles) : m_profiles(profiles) {}
    long setActiveScheme(const QUuid &scheme) override { return m_profiles->setActiveScheme(scheme); }

private:
    PowerProfiles *m_profiles;
};

} // namespace

std::unique_ptr<Platform> createPlatform()
{
    auto platform = std::make_unique<Platform>();
    platform->folders = std::make_unique<LinuxFolders>(LinuxFolders::rootFromEnvironment());
    auto profiles = std::make_unique<PowerProfiles>();
    platform->power = std::make_unique<PowerSwitchRef>(profiles.get());
    platform->schemes = std::move(profiles);
    platform->resources = std::make_unique<EnvStrings>();
    platform->processes = std::make_unique<ProcProcesses>();
    platform->installer =
        std::make_unique<LinuxInstallerHost>(*platform->processes, QDir::tempPath());
    return platform;
}
