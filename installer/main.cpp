/*
 * Prepares the process, loads the translations, gathers the platform's parts and runs the wizard
 * until its window is closed. The platform and the state are created before the wizard and outlive
 * it, since it keeps references to both and its destructor still needs them.
 */
#include "appstyle.h"
#include "installstate.h"
#include "mywizard.h"
#include "platform.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    prepareSetupProcess();
    QApplication application(argc, argv);

    // Installing a translator does not pass on its ownership, so both live here until the
    // application ends.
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
    InstallState state;
    int result = 0;
    {
        // Leaving this block destroys the wizard, and with it starts a pending self-removal,
        // before main returns.
        MyWizard wizard(*platform, state);
        wizard.show();
        result = application.exec();
    }
    // The loop yields 0 once the wizard's window is closed; 1 is reported as 0 as well.
    return result == 1 ? 0 : result;
}
