#pragma once

#include <functional>

// Where the desktop shows tray icons. Some desktops show them only through a StatusNotifier host
// on the session bus, which may start after this program (a panel that comes up late, or
// restarts): a tray icon made before it would never show there.
class NotificationArea
{
public:
    virtual ~NotificationArea() = default;
    // Whether a tray icon made now would show, or a later host would take it up by itself.
    virtual bool ready() = 0;
    // Calls appeared from the event loop once a host appears; watching stops after that call.
    virtual void whenReady(std::function<void()> appeared) = 0;
};
