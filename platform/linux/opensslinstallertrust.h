#pragma once

#include "installertrust.h"

#include <QByteArray>

// A detached SHA-256 signature (as `openssl dgst -sha256 -sign` writes it, RSA or EC) in the
// file beside the installer, checked against the publisher's public key.
class OpenSslInstallerTrust : public InstallerTrust
{
public:
    // publicKeyPem: the publisher's key in PEM; the build's key when not given.
    OpenSslInstallerTrust();
    explicit OpenSslInstallerTrust(const QByteArray &publicKeyPem);

    // The installer is the program "setup".
    bool isInstallerName(const QString &fileName) const override;
    // ".sig"
    QString signatureSuffix() const override;
    bool verify(const QString &path) const override;

private:
    QByteArray m_key;
};
