// Grabs the windows the user's manual shows, made by kelvo's own code on a made-up machine:
// three power schemes, a few listed applications, a handful of running programs. Build tool,
// run on the offscreen platform; nothing on the real machine is read or changed.
//
//   manualshots en|de OUTPUT_FOLDER
//
// writes mainwindow.png, addapp.png, editapp.png, setup.png and traymenu.png.
#include "addapp.h"
#include "appdialogs.h"
#include "appstyle.h"
#include "apptranslators.h"
#include "editapp.h"
#include "fakedesktopshell.h"
#include "fakehostfacts.h"
#include "fakeplatform.h"
#include "iconprovider.h"
#include "kelvostate.h"
#include "mainwindow.h"
#include "mainwindowcontext.h"
#include "platform.h"
#include "syssetup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The profile string is the key: schemeGuid turns it into the GUID used both for the registry
// entry in main and for the [Profiles] lines in iniText. The two names are display text only, and
// main picks one by the language argument.
struct Scheme
{
    const char *profile; // the power daemon's name, from which the GUID is made
    QString english;
    QString german;
};

// The schemes as kelvo names them on Linux.
const Scheme kSchemes[] = {
    { "power-saver", QStringLiteral("Power Saver"), QStringLiteral("Energiesparmodus") },
    { "balanced", QStringLiteral("Balanced"), QStringLiteral("Ausbalanciert") },
    { "performance", QStringLiteral("Performance"), QStringLiteral("Höchstleistung") },
};

// A version 5 UUID is computed from namespace and name, so the same profile gives the same GUID at
// each call and on each run. The settings and the scheme list agree only because both come through
// here.
QUuid schemeGuid(const char *profile)
{
    return QUuid::createUuidV5(QUuid(QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}")),
        QByteArray("net.hadess.PowerProfiles/") + profile);
}

// toString() without arguments keeps the braces, so the settings file holds {…}, while main
// registers the same GUID without them.
QByteArray guidText(const char *profile) { return schemeGuid(profile).toString().toLatin1(); }

// Green: Power Saver, Blue: Balanced, Orange: none, Red: Performance; five applications.
const char kIni[] = "[GUI]\nIcons=yes\nStyle=Modern\n\n[General]\nRefresh=10\n\n"
                    "[Applications]\n"
                    "1\\name=blender\n1\\mode=3\n1\\always=true\n"
                    "2\\name=darktable\n2\\mode=2\n2\\always=true\n"
                    "3\\name=firefox-esr\n3\\mode=1\n3\\always=false\n"
                    "4\\name=steam\n4\\mode=3\n4\\always=false\n"
                    "5\\name=vlc\n5\\mode=1\n5\\always=true\n"
                    "size=5\n";

// Entries are numbered from 1 and size must equal the highest number. The third uuid is left empty
// on purpose yet still counts, which keeps performance in fourth place.
QByteArray iniText()
{
    return QByteArray(kIni) + "\n[Profiles]\n1\\uuid=" + guidText("power-saver") + "\n2\\uuid="
        + guidText("balanced") + "\n3\\uuid=\n4\\uuid=" + guidText("performance") + "\nsize=4\n";
}

// Position decides the process id in main: systemd comes first and gets 1, the two firefox-esr
// entries get 8 and 9. The repeated name gives the list one program running twice.
const char *const kRunning[] = { "systemd", "dbus-daemon", "Xorg", "xfce4-panel", "xfwm4", "thunar",
    "bash", "firefox-esr", "firefox-esr", "pipewire", "vlc", "thunderbird", "kelvo", "gimp-2.10",
    "NetworkManager", "cupsd", "libreoffice", "evince" };

// A window as the desktop shows it: the grabbed contents under a plain title bar.
QImage framed(QWidget *window)
{
    // The window has to be shown and its pending events handled before the grab, so that layout
    // and size are settled.
    window->show();
    QCoreApplication::processEvents();
    const QImage contents = window->grab().toImage();
    const QFont font = window->font();
    // With a font 16 pixels high the bar is 30, the icon 18 with 6 above and below it, and the
    // title starts at 1 + 8 + 18 + 6 = 33.
    const int bar = QFontMetrics(font).height() + 14;
    const int border = 1;
    // The bar height already includes the top border, so only the bottom one is added: contents of
    // 400 by 300 with a bar of 30 give 402 by 331.
    QImage image(contents.width() + 2 * border, contents.height() + bar + border,
        QImage::Format_ARGB32_Premultiplied);
    // The whole image is filled with the frame colour first; the bar and the contents then cover
    // all but a one pixel edge.
    image.fill(QColor(0x8a, 0x8a, 0x8a));
    QPainter painter(&image);
    painter.fillRect(
        QRect(border, border, contents.width(), bar - border), QColor(0xe8, 0xec, 0xf2));
    const QIcon icon = QApplication::windowIcon();
    const int iconSize = bar - 12;
    int textLeft = border + 8;
    if (!icon.isNull()) {
        painter.drawPixmap(textLeft, (bar - iconSize) / 2, icon.pixmap(iconSize, iconSize));
        textLeft += iconSize + 6;
    }
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x20, 0x20));
    painter.drawText(QRect(textLeft, 0, contents.width() - textLeft, bar),
        Qt::AlignLeft | Qt::AlignVCenter, window->windowTitle());
    painter.drawImage(border, bar, contents);
    return image;
}

// A menu pops up over other windows: a thin frame sets it off on the page.
QImage bordered(const QImage &contents)
{
    QImage image(contents.width() + 2, contents.height() + 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x8a, 0x8a, 0x8a));
    // The temporary painter ends with this statement, so nothing is still painting on the image
    // when it is returned.
    QPainter(&image).drawImage(1, 1, contents);
    return image;
}

// Returns false after naming the path on stderr, so the caller can carry on with the remaining
// pictures and fail at the end.
bool save(const QImage &image, const QString &folder, const char *name)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "manualshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the arguments are read: Qt takes out its own options, such as -platform
    // offscreen, and leaves the program name, language and folder, hence the count of 3.
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3
        || (args.at(1) != QLatin1String("en") && args.at(1) != QLatin1String("de"))) {
        std::fprintf(stderr, "usage: manualshots en|de OUTPUT_FOLDER\n");
        return 2;
    }
    const bool german = args.at(1) == QLatin1String("de");
    const QString folder = args.at(2);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "manualshots: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    const QLocale locale(german ? QLocale::German : QLocale::English,
        german ? QLocale::Germany : QLocale::UnitedStates);
    // Default locale and translators are set before any window exists, so that the windows are
    // built with the chosen language in place.
    QLocale::setDefault(locale);
    installTranslators(locale.name(), &application);
    selectAppStyle();
    QApplication::setWindowIcon(programIcon());

    // A made-up machine; only the host's fonts and pictures are the real ones.
    Platform platform;
    {
        // Only the host part is moved out; the rest of the real platform is destroyed at the end
        // of this block.
        std::unique_ptr<Platform> real = createPlatform();
        addDesktopParts(*real);
        platform.host = std::move(real->host);
    }
    auto schemes = std::make_unique<FakeSchemeRegistry>();
    for (const Scheme &scheme : kSchemes)
        schemes->add(SchemeRoot::User, schemeGuid(scheme.profile).toString(QUuid::WithoutBraces),
            german ? scheme.german : scheme.english);
    platform.schemes = std::move(schemes);
    platform.resources = std::make_unique<FakeResourceStrings>();
    platform.power = std::make_unique<FakePowerSwitch>();
    auto processes = std::make_unique<FakeProcessList>();
    qint64 pid = 1;
    for (const char *name : kRunning) {
        // The first process gets id 1 and parent 0; the others count up from 2 with 1 as their
        // parent.
        processes->processes.append({ pid, pid == 1 ? 0 : 1, QString::fromLatin1(name) });
        ++pid;
    }
    platform.processes = std::move(processes);
    platform.foreground = std::make_unique<FakeForegroundWindow>();
    platform.session = std::make_unique<FakeConsoleSession>();
    auto program = std::make_unique<FakeRunningProgram>();
    // Declared before the state and the window, so it is destroyed after them and the settings
    // file exists as long as they do. The folder is removed when main returns.
    QTemporaryDir data;
    program->path = data.filePath(QStringLiteral("kelvo"));
    platform.program = std::move(program);
    platform.shell = std::make_unique<FakeDesktopShell>();

    QFile ini(data.filePath(QStringLiteral("kelvo.ini")));
    if (!data.isValid() || !ini.open(QIODevice::WriteOnly) || ini.write(iniText()) < 0)
        return 1;
    // Closing flushes the buffered text; the settings are opened from the same path just below.
    ini.close();
    KelvoState state;
    state.dataFolder = data.path() + QLatin1Char('/');
    state.settingsFilePath = ini.fileName();
    state.settings = SharedSettings::open(ini.fileName());

    IconProvider icons(platform.host->windowsVersion(), platform.host->powerOptionsIcon());
    // Cancels every dialog the window might open on its own.
    DialogRunner dialogs;
    MainWindowContext context(state, platform, icons, dialogs);
    context.notificationArea = [] { return true; };
    context.restoreThroughWindowState = false;
    // Answers with the locale from the command line instead of the machine's own.
    context.systemLocale = [locale] { return locale; };
    MainWindow window(context);
    window.showNormal();
    bool ok = save(framed(&window), folder, "mainwindow.png");

    {
        // The name and the false repeat the third application in kIni; a change there has to be
        // carried over here by hand.
        EditApp edit(
            &window, icons, state.profiles, QStringLiteral("firefox-esr"), Level::Blue, false);
        // save stands to the left of &&, so this picture is written even if an earlier one failed,
        // while ok still remembers the failure.
        ok = save(framed(&edit), folder, "editapp.png") && ok;
    }
    {
        AddApp add(&window, icons, platform.processes.get());
        ok = save(framed(&add), folder, "addapp.png") && ok;
    }
    {
        SysSetup setup(&window, state, icons, platform);
        ok = save(framed(&setup), folder, "setup.png") && ok;
    }

    // The tray menu with Red forced by hand, as after choosing its entry.
    QMenu *menu = window.findChild<QMenu *>(QStringLiteral("trayMenu"));
    // Both are looked up by object name among the window's children, so renaming either object in
    // the window ends the run with 1.
    QAction *red = window.findChild<QAction *>(QStringLiteral("redAction"));
    if (!menu || !red) {
        std::fprintf(stderr, "manualshots: the tray menu was not found\n");
        return 1;
    }
    // Done last, so that the forced level cannot show in the other four pictures, and before the
    // popup, so that the menu opens with it already chosen.
    red->trigger();
    // popup returns at once, where exec would wait for a choice; the events handled next let the
    // menu appear before it is grabbed.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    ok = save(bordered(menu->grab().toImage()), folder, "traymenu.png") && ok;
    menu->hide();
    return ok ? 0 : 1;
}
