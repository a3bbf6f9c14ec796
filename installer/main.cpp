#include "appstyle.h"
#include "mywizard.h"
#include "platform.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    prepareSetupProcess();
    QApplication application(argc, argv);

    QTranslator qtTranslator;
    QTranslator setupTranslator;
    const QString locale = QLocale::system().name();
    if (qtTranslator.load(QStringLiteral(":/translations/qt_") + locale))
        QCoreApplication::installTranslator(&qtTranslator);
    // Installed last, so searched first.
    if (setupTranslator.load(QStringLiteral(":/translations/kelvo_install_") + locale))
        QCoreApplication::installTranslator(&setupTranslator);

    selectAppStyle();
    QApplication::setWindowIcon(programIcon());

    const std::unique_ptr<Platform> platform = createPlatform();
    addSetupParts(*platform);
    WizardSystem system;
    system.lock = platform->installerLock.get();
    system.rights = platform->rights.get();
    system.application = platform->application.get();
    system.folders = platform->folders.get();
    system.transfer = platform->transfer.get();
    system.uninstall = platform->uninstall.get();
    system.runningProgram = platform->program->filePath();
    if (system.runningProgram.isEmpty())
        system.runningProgram = QCoreApplication::applicationFilePath();
    system.placement = platform->placement.get();
    system.tree = platform->tree.get();
    system.links = platform->links.get();
    system.access = platform->access.get();
    system.pdf = platform->pdf.get();
    system.adminLaunch = platform->adminLaunch.get();
    system.windowsVersion = platform->host->windowsVersion();
    system.explorerIcon = platform->host->shellProgramIcon();

    auto *wizard = new MyWizard(system);
    wizard->show();
    const int result = application.exec();
    delete wizard;
    // The loop yields 0 once the wizard's window is closed; 1 is reported as 0 as well.
    return result == 1 ? 0 : result;
}
