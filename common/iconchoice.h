#pragma once

#include "icontheme.h"

// The user's icon choice as the settings file stores it; the icon provider holds it.
class IconChoice
{
public:
    virtual ~IconChoice() = default;
    // Accepts Default, Classic or Modern; false, and no change, for a value outside the
    // enumeration.
    virtual bool setTheme(IconTheme theme) = 0;
    virtual IconTheme theme() const = 0;
    virtual void setIconsInButtons(bool on) = 0;
    virtual bool iconsInButtons() const = 0;
};
