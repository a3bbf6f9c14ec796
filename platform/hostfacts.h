#pragma once

#include <QOperatingSystemVersion>
#include <QString>

#include <memory>

class QIcon;

// The system's message font as Windows describes it (LOGFONTW's fields that matter) and the
// display's vertical resolution.
struct MessageFontMetrics
{
    QString faceName;
    long height = 0; // negative: character height in device units; otherwise cell height in pixels
    long weight = 400; // 0 to 1000
    unsigned char italic = 0;
    int dpiY = 96; // LOGPIXELSY of the display
};

// What the user-interface kit reads from the system. The answers need the GUI libraries, so
// only a process with a GUI application object asks them.
class HostFacts
{
public:
    virtual ~HostFacts() = default;
    // The Windows version the icon and font rules go by; any other system counts as Windows 10.
    virtual QOperatingSystemVersion windowsVersion() const = 0;
    // The system's power options picture; empty when the system has none.
    virtual QIcon powerOptionsIcon() const = 0;
    // The picture of the system's file manager (the shell program); empty when it has none.
    virtual QIcon shellProgramIcon() const = 0;
    // The system's user-interface font; false, and metrics untouched, when the system does not say.
    virtual bool messageFont(MessageFontMetrics *metrics) const = 0;
};
