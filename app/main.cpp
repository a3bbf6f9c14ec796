#include "platform.h"
#include "startup.h"
#include "windowedprocess.h"

#include <QCoreApplication>

namespace {

// Switches run from scripts, cron and ssh: they need no display and no widgets.
int runSwitchProcess(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const std::unique_ptr<Platform> platform = createPlatform();
    if (!openSettings(*platform->folders, QCoreApplication::applicationDirPath()))
        return -1;
    const int result = handleSwitch(QCoreApplication::arguments().at(1), *platform);
    closeSettings();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exactly one argument is a switch; none, or two and more, start the windowed program.
    if (argc == 2)
        return runSwitchProcess(argc, argv);
    return runWindowedProcess(argc, argv);
}
