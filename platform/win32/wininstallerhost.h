#pragma once

#include "installerhost.h"

// Windows answers by top-level window: the installer's and the application's windows are
// found by class "QWidget" and exact title.
class WinInstallerHost : public InstallerHost
{
public:
    bool otherInstallerRunning(const QString &setupTitle) override;
    bool isAdministrator() const override;
    bool applicationRunning(const QString &windowTitle, const QString &programFile) const override;
};
