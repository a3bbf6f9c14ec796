#include "windowedmain.h"

#include "appdialogs.h"
#include "appstyle.h"
#include "apptranslators.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "mainwindow.h"
#include "platform.h"
#include "startup.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <memory>

namespace {

// By then the window is shown, or hidden in the notification area, and the pictures and
// widgets that only the start needed are freed.
constexpr int startSettledMs = 3000;

// The style, the pictures and the main window; runs the event loop, then tears down the window
// first, while the settings and the pictures it uses still exist.
int runMainWindow(Platform &platform, KelvoState &state)
{
    selectAppStyle();
    QApplication::setWindowIcon(programIcon());
    const HostFacts *host = platform.host.get();
    auto icons = std::make_unique<IconProvider>(
        host->windowsVersion(), [host] { return host->powerOptionsIcon(); });
    AppDialogs dialogs(state, platform, *icons);
    auto window = std::make_unique<MainWindow>(MainWindowContext(state, platform, *icons, dialogs));
    window->setVisible(true);
    // A logout or kill leaves the control file's scheme behind and ends as Exit does; in place
    // before the instance is announced, so one sent as soon as it can be found is not fatal.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, window.get(), [w = window.get()] {
        w->restoreSchemeOnExit();
        QCoreApplication::exit(0);
    });
    // Later starts in this session hand their restore request to this window.
    platform.singleInstance->become([w = window.get()] { w->showMainDlg(); });
    // The allocator keeps what the start freed for the program's whole run otherwise.
    QTimer::singleShot(startSettledMs, [] { releaseFreedMemory(); });
    const int result = QApplication::exec();
    window.reset();
    state.settings.reset();
    icons.reset();
    return result;
}

} // namespace

extern "C" int kelvoWindowedMain(int argc, char *argv[], Platform *platform, KelvoState *state)
{
    QApplication application(argc, argv);
    addDesktopParts(*platform);
    if (!openSettings(*state, *platform->folders, QCoreApplication::applicationDirPath()))
        return -1;
    installTranslators(QLocale::system().name(), &application);
    // One instance per desktop session: a second start shows the first one's window and ends.
    if (platform->singleInstance->handOver()) {
        state->settings.reset();
        return -1;
    }
    const int result = runMainWindow(*platform, *state);
    // The desktop parts go while the application object they were made under still exists.
    platform->singleInstance.reset();
    platform->host.reset();
    return result;
}
