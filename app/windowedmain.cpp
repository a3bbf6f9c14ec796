/*
 * Creates the application object, adds the desktop parts and opens the settings, then releases
 * them and returns 0 without entering an event loop; -1 when opening fails.
 */
#include "windowedmain.h"

#include "kelvostate.h"
#include "platform.h"
#include "startup.h"

#include <QApplication>

extern "C" int kelvoWindowedMain(int argc, char *argv[], Platform *platform, KelvoState *state)
{
    // Comes first because applicationDirPath needs an existing application object.
    QApplication application(argc, argv);
    addDesktopParts(*platform);
    if (!openSettings(*state, *platform->folders, QCoreApplication::applicationDirPath()))
        return -1;
    state->settings.reset();
    return 0;
}
