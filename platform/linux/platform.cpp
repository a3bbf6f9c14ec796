#include "platform.h"

#include "aclfolderaccess.h"
#include "desktopentrylinks.h"
#include "envstrings.h"
#include "installerchecks.h"
#include "keyfileuninstall.h"
#include "linuxfolders.h"
#include "polkitadminlaunch.h"
#include "posixfileplacement.h"
#include "posixfoldertree.h"
#include "powerprofiles.h"
#include "procprocesses.h"
#include "procrunningprogram.h"
#include "sendfiletransfer.h"
#include "shscriptlauncher.h"
#include "xdgpdfassociation.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One daemon connection serves both the scheme list and the switch.
class PowerSwitchRef : public PowerSwitch
{
public:
    explicit PowerSwitchRef(PowerProfiles *profiles)
        : m_profiles(profiles)
    {
    }
    long setActiveScheme(const QUuid &scheme) override
    {
        return m_profiles->setActiveScheme(scheme);
    }
    HoldResult holdScheme(const QUuid &scheme, const QString &reason) override
    {
        return m_profiles->holdScheme(scheme, reason);
    }
    void releaseHold() override { m_profiles->releaseHold(); }
    bool othersHold() const override { return m_profiles->othersHold(); }
    void setHoldEndedHandler(std::function<void()> handler) override
    {
        m_profiles->setHoldEndedHandler(std::move(handler));
    }
    bool leftCallRunning() const override { return m_profiles->leftCallRunning(); }

private:
    PowerProfiles *m_profiles;
};

} // namespace

void prepareSetupProcess()
{
    // libdbus would launch a session bus for root through DISPLAY, whose dbus-launch and
    // daemon outlive setup. An address nothing can serve stops that; setup needs no session
    // bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
    // Qt looks for a display server's socket in the runtime folder and without one makes
    // <tmp>/runtime-root. Root's own, beside the installer lock, is reused from run to run.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && ::geteuid() == 0) {
        const QString root = LinuxFolders::rootFromEnvironment();
        const QString run = LockFileInstallerLock::lockFolderBelow(root);
        const QString folder = run + QLatin1String("/kelvaro-setup");
        const PosixFolderTree tree(root);
        if (tree.makeFolders(run, 0755) && tree.makeFolders(folder, 0700)
            && ::chmod(QFile::encodeName(folder).constData(), 0700) == 0)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
}

std::unique_ptr<Platform> createPlatform()
{
    auto platform = std::make_unique<Platform>();
    const QString root = LinuxFolders::rootFromEnvironment();
    platform->folders = std::make_unique<LinuxFolders>(root);
    platform->uninstall = std::make_unique<KeyFileUninstallRegistry>(root);
    auto profiles = std::make_unique<PowerProfiles>();
    platform->power = std::make_unique<PowerSwitchRef>(profiles.get());
    platform->schemes = std::move(profiles);
    platform->resources = std::make_unique<EnvStrings>();
    platform->processes = std::make_unique<ProcProcesses>();
    platform->program = std::make_unique<ProcRunningProgram>();
    // Where only root writes: a lock in the shared temporary folder could be planted by anyone.
    platform->installerLock = std::make_unique<LockFileInstallerLock>(
        root, LockFileInstallerLock::lockFolderBelow(root));
    platform->rights = std::make_unique<EuidAdminRights>();
    platform->application = std::make_unique<ProcessApplicationPresence>();
    platform->transfer = std::make_unique<SendfileTransfer>();
    platform->placement = std::make_unique<PosixFilePlacement>();
    platform->tree = std::make_unique<PosixFolderTree>(root);
    platform->links = std::make_unique<DesktopEntryLinks>();
    platform->access = std::make_unique<AclFolderAccess>();
    platform->pdf = std::make_unique<XdgPdfAssociation>();
    platform->scripts = std::make_unique<ShScriptLauncher>();
    // The system's own pkexec, whatever root the product goes below.
    platform->adminLaunch
        = std::make_unique<PolkitAdminLaunch>(root, QStringLiteral("/usr/bin/pkexec"));
    return platform;
}
