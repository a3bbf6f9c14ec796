#pragma once

#include "installertrust.h"

// The installer's Authenticode signature, whose signer must be the build's publisher
// (KELVARO_INSTALLER_PUBLISHER).
class WinInstallerTrust : public InstallerTrust
{
public:
    // A name ending in ".exe".
    bool isInstallerName(const QString &fileName) const override;
    // Empty: the signature is inside the installer.
    QString signatureSuffix() const override;
    bool verify(const QString &path) const override;
};
