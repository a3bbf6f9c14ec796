/*
 * Builds the Platform object with the Windows implementations of its parts and hands it to the
 * caller. Parts such as host, session and shell are not set here; addDesktopParts or addSetupParts
 * adds them afterwards, so code that uses them must run after one of those.
 */
#include "platform.h"

#include "winfolders.h"
#include "wininstallerchecks.h"
#include "wininstallparts.h"
#include "winpowerswitch.h"
#include "winprocesslist.h"
#include "winresourcestrings.h"
#include "winrunningprogram.h"
#include "winschemeregistry.h"
#include "winscriptlauncher.h"
#include "winuninstallregistry.h"

namespace {

// Windows offers no in-kernel copy between two open files that the engine could use; every
// byte goes through the engine's buffer.
class NoBlockTransfer : public BlockTransfer
{
public:
    // The constant -1 reports that nothing was transferred, whatever the descriptors and length.
    qint64 transfer(int, int, qint64) override { return -1; }
};

} // namespace

// Windows needs no preparation here; the empty body satisfies the shared interface.
void prepareSetupProcess() { }

std::unique_ptr<Platform> createPlatform()
{
    auto platform = std::make_unique<Platform>();
    platform->folders = std::make_unique<WinFolders>();
    platform->schemes = std::make_unique<WinSchemeRegistry>();
    platform->resources = std::make_unique<WinResourceStrings>();
    platform->power = std::make_unique<WinPowerSwitch>();
    platform->processes = std::make_unique<WinProcessList>();
    platform->program = std::make_unique<WinRunningProgram>();
    platform->installerLock = std::make_unique<WinInstallerLock>();
    platform->rights = std::make_unique<WinAdminRights>();
    platform->application = std::make_unique<WinApplicationPresence>();
    platform->transfer = std::make_unique<NoBlockTransfer>();
    platform->uninstall = std::make_unique<WinUninstallRegistry>();
    platform->placement = std::make_unique<WinFilePlacement>();
    platform->tree = std::make_unique<WinFolderTree>();
    platform->links = std::make_unique<WinShellLinks>();
    platform->access = std::make_unique<WinFolderAccess>();
    platform->pdf = std::make_unique<WinPdfAssociation>();
    // The launcher is constructed with a reference to the folders part, so folders must be
    // assigned before this line. Moving this line above that assignment would dereference a null
    // pointer.
    platform->scripts = std::make_unique<WinScriptLauncher>(*platform->folders);
    return platform;
}
