#pragma once

#include "installertrust.h"

#include <QStringList>

// Trusts as the test says and records what it was asked to check.
class FakeInstallerTrust : public InstallerTrust
{
public:
    bool trusts = true;
    QString suffix;
    mutable QStringList checked;

    bool isInstallerName(const QString &fileName) const override
    {
        return fileName == QLatin1String("setup");
    }
    QString signatureSuffix() const override { return suffix; }
    bool verify(const QString &path) const override
    {
        checked << path;
        return trusts;
    }
};
