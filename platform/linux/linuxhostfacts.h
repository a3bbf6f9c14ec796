#pragma once

#include "hostfacts.h"

class QFont;

// The freedesktop answers: pictures from the icon theme, the font from the platform theme.
class LinuxHostFacts : public HostFacts
{
public:
    QOperatingSystemVersion windowsVersion() const override;
    QIcon powerOptionsIcon() const override;
    QIcon shellProgramIcon() const override;
    bool messageFont(MessageFontMetrics *metrics) const override;

    // A font as Windows would describe it, at 96 dpi so that a point size comes back unchanged.
    static MessageFontMetrics describe(const QFont &font);
};
