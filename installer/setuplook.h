#pragma once

#include "setupicons.h"

#include <QIcon>

// How the installer's windows look, decided once when the wizard starts.
struct SetupLook
{
    int displayScale = 100; // percent
    bool classicIcons = false;
    QIcon explorerIcon; // the shell program's picture
    // The button picture of the icon set classicIcons selects, or the shell program's icon.
    QIcon icon(SetupIconId id) const { return setupIcon(id, classicIcons, explorerIcon); }
};
