#pragma once

#include "updatecheck.h"

#include <QLocale>
#include <QString>

#include <functional>

class DialogRunner;
class IconProvider;
struct KelvoState;
struct Platform;

// What the launch hands to the main window: the program's state, the system, the pictures and
// the dialogs. Everything referred to outlives the window.
struct MainWindowContext
{
    MainWindowContext(
        KelvoState &state, Platform &platform, IconProvider &icons, DialogRunner &dialogs);

    KelvoState &state;
    Platform &platform; // with its desktop parts
    IconProvider &icons;
    DialogRunner &dialogs;
    // Whether the desktop has a notification area: without one a minimized window stays in
    // the taskbar instead of hiding where nobody could reach it.
    std::function<bool()> notificationArea;
    // Whether a restore request (a second start's) reaches the hidden window as a change of its
    // state, as on Windows. Elsewhere the request comes through the single-instance callback,
    // and the window system reports a hidden window as no longer minimized: that must not
    // bring the window back.
    bool restoreThroughWindowState;
    // The system's locale (not the program's default): the manual is chosen by its language.
    std::function<QLocale()> systemLocale;
    // Where the update check asks (the build's update host) and what it accepts.
    UpdateCheck::Source update;
};
