#pragma once

#include "hostfacts.h"

// The system's own pictures and message font, read through the Windows core.
class WinHostFacts : public HostFacts
{
public:
    QOperatingSystemVersion windowsVersion() const override;
    QIcon powerOptionsIcon() const override;
    QIcon shellProgramIcon() const override;
    bool messageFont(MessageFontMetrics *metrics) const override;
};
