// Shows kelvo's About box over its main window on the fake system, for a look by eye under a
// real X server (not a test): about_shots [icons-off]. The language comes from the locale, the
// scale from QT_FONT_DPI (with QT_ENABLE_HIGHDPI_SCALING=0); the box stays until it is closed.
#include "appstyle.h"
#include "apptranslators.h"
#include "mainwindowbench.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    installTranslators(QLocale::system().name(), &application);
    selectAppStyle();
    MainWindowBench bench;
    bench.writeIni({ { QStringLiteral("chrome.exe"), 1, true } });
    ProbeWindow *window = bench.open();
    bench.icons->setIconsInButtons(!QCoreApplication::arguments().contains("icons-off"));
    window->showNormal();
    QTimer::singleShot(200, window, [window] {
        window->about();
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
