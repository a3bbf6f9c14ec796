#include "kelvostate.h"
#include "platform.h"
#include "startup.h"
#include "windowedmain.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// A bus call given up while it still runs holds Qt's bus thread, which the normal end of the
// process would wait for: keep the settings, then end without waiting.
int endWithoutWaiting(Platform &platform, KelvoState &state, int code)
{
    if (!platform.power || !platform.power->leftCallRunning())
        return code;
    state.settings.reset();
    std::fflush(nullptr);
    std::_Exit(code);
}

// Switches run from scripts, cron and ssh: they need no display and no widgets.
int runSwitchProcess(int argc, char *argv[], Platform &platform, KelvoState &state)
{
    QCoreApplication application(argc, argv);
    if (!openSettings(state, *platform.folders, QCoreApplication::applicationDirPath()))
        return -1;
    return endWithoutWaiting(
        platform, state, handleSwitch(QCoreApplication::arguments().at(1), state, platform));
}

} // namespace

int main(int argc, char *argv[])
{
    const std::unique_ptr<Platform> platform = createPlatform();
    KelvoState state;
    // Exactly one argument is a switch; none, or two and more, start the windowed program.
    if (argc == 2)
        return runSwitchProcess(argc, argv, *platform, state);
    return endWithoutWaiting(*platform, state, runWindowedMain(argc, argv, *platform, state));
}
