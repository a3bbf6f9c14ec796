// Shows one of the Add and Edit Application dialogs as kelvo does, for a look by eye under a
// real X server (not a test): appdialog_shots add|edit [icons-off]. The language comes from
// the locale, the scale from QT_SCALE_FACTOR; the window stays until it is closed.
#include "addapp.h"
#include "appstyle.h"
#include "apptranslators.h"
#include "editapp.h"
#include "iconprovider.h"
#include "platform.h"
#include "systemuifont.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: appdialog_shots add|edit [icons-off]\n");
        return 2;
    }
    installTranslators(QLocale::system().name(), &application);
    selectAppStyle();
    std::unique_ptr<Platform> platform = createPlatform();
    addDesktopParts(*platform);
    IconProvider icons(platform->host->windowsVersion(), platform->host->powerOptionsIcon());
    icons.setIconsInButtons(!args.contains(QStringLiteral("icons-off")));

    // Stands in for the main window: the dialogs take its font.
    QWidget owner;
    owner.setFont(systemUiFont(*platform->host, true));
    owner.setWindowTitle(QStringLiteral("Kelvaro"));

    if (args.at(1) == QLatin1String("edit")) {
        ProfileTable profiles;
        profiles[0] = { QUuid::createUuid(), QStringLiteral("Balanced") };
        profiles[2] = { QUuid::createUuid(), QStringLiteral("Quiet & Cool") };
        profiles[3] = { QUuid::createUuid(), QStringLiteral("Performance") };
        EditApp dialog(&owner, icons, profiles, QStringLiteral("<b>chrome</b>.exe"), 1, false);
        return dialog.exec();
    }
    AddApp dialog(&owner, icons, platform->processes.get());
    return dialog.exec();
}
