#include "platform.h"
#include "startup.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>

namespace {

// Switches run from scripts, cron and ssh: they need no display, so they get a core application.
bool isSwitchCommandLine(int argc)
{
    return argc == 2;
}

int launch()
{
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> application;
    if (isSwitchCommandLine(argc))
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);

    const std::unique_ptr<Platform> platform = createPlatform();
    if (!openSettings(*platform->folders, QCoreApplication::applicationDirPath()))
        return -1;

    const QStringList arguments = QCoreApplication::arguments();
    int result;
    if (arguments.size() == 2)
        result = handleSwitch(arguments.at(1), *platform);
    else
        result = launch();
    closeSettings();
    return result;
}
