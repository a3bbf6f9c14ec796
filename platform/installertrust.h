#pragma once

#include <QString>

// Whether a downloaded installer comes from the publisher the build names.
class InstallerTrust
{
public:
    virtual ~InstallerTrust() = default;
    // Whether a downloaded file of this name is an installer of this system.
    virtual bool isInstallerName(const QString &fileName) const = 0;
    // What is appended to an installer's URL and path for its detached signature; empty when
    // the signature is inside the installer.
    virtual QString signatureSuffix() const = 0;
    // Whether the file carries a valid signature of the expected publisher. False for an
    // unsigned, altered or foreign file, a missing signature, or a key that does not load.
    virtual bool verify(const QString &path) const = 0;
};
