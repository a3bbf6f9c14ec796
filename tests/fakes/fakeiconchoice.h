#pragma once

#include "iconchoice.h"

// Holds the icon choice the way the icon provider does, without any pictures.
class FakeIconChoice : public IconChoice
{
public:
    IconTheme stored = IconTheme::Default;
    bool on = false;
    bool setTheme(IconTheme theme) override
    {
        if (int(theme) < int(IconTheme::Default) || int(theme) > int(IconTheme::Modern))
            return false;
        stored = theme;
        return true;
    }
    IconTheme theme() const override { return stored; }
    void setIconsInButtons(bool value) override { on = value; }
    bool iconsInButtons() const override { return on; }
};
