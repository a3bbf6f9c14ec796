#pragma once

#include "uninstallregistry.h"

// The product keys below HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall,
// in the 32-bit view of the registry.
class WinUninstallRegistry : public UninstallRegistry
{
public:
    std::unique_ptr<UninstallKey> createKey(const QString &keyName) override;
    std::unique_ptr<UninstallKey> openKey(const QString &keyName) const override;
    bool deleteKey(const QString &keyName) override;
};
