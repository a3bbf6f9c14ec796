#pragma once

#include "schemeregistry.h"

// The power schemes listed under HKEY_LOCAL_MACHINE.
class WinSchemeRegistry : public SchemeRegistry
{
public:
    // False (and nothing) when the root key cannot be opened.
    bool listSchemeKeys(SchemeRoot root, QList<SchemeKey> *keys) const override;
    // NoSuchKey when root\keyName cannot be opened; the registry always answers.
    SchemeLookup readFriendlyName(
        SchemeRoot root, const QString &keyName, FriendlyNameValue *value) const override;
};
