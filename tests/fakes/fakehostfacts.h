#pragma once

#include "hostfacts.h"

#include <QIcon>

// A system whose answers the test sets; by default Windows 10 without pictures or font.
class FakeHostFacts : public HostFacts
{
public:
    QOperatingSystemVersion version = QOperatingSystemVersion::Windows10;
    QIcon powerOptions;
    QIcon shellProgram;
    bool hasFont = false;
    MessageFontMetrics font;

    QOperatingSystemVersion windowsVersion() const override { return version; }
    QIcon powerOptionsIcon() const override { return powerOptions; }
    QIcon shellProgramIcon() const override { return shellProgram; }
    bool messageFont(MessageFontMetrics *metrics) const override
    {
        if (hasFont)
            *metrics = font;
        return hasFont;
    }
};
