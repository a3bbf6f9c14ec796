#include "appstyle.h"
#include "hostsystem.h"
#include "mywizard.h"
#include "platform.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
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
    WizardSystem system;
    system.host = platform->installer.get();
    system.folders = platform->folders.get();
    system.windowsVersion = hostWindowsVersion();
    system.explorerIcon = hostShellProgramIcon();

    auto *wizard = new MyWizard(system);
    wizard->show();
    const int result = application.exec();
    delete wizard;
    // The installer always ends with 0.
    return result == 1 ? 0 : result;
}
