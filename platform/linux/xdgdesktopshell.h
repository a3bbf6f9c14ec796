#pragma once

#include "desktopshell.h"

// The freedesktop desktop: documents open through the desktop's opener (xdg-open), the power
// settings are the desktop's own settings program.
class XdgDesktopShell : public DesktopShell
{
public:
    // The opener itself reports nothing back, and asking it about a missing file or a type
    // nobody handles still "succeeds": those are answered here, from the desktop entries.
    bool openDocument(const QString &path) override;
    // The first of GNOME's, KDE's and Xfce's power settings programs found in an absolute
    // folder of PATH.
    bool powerOptionsCommand(QString *program, QStringList *arguments) const override;
};
