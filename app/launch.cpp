#include "launch.h"

#include "platform.h"
#include "startup.h"

#include <QApplication>

extern "C" int kelvoWindowedMain(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const std::unique_ptr<Platform> platform = createPlatform();
    if (!openSettings(*platform->folders, QCoreApplication::applicationDirPath()))
        return -1;
    // The main window and the tray join here.
    closeSettings();
    return 0;
}
