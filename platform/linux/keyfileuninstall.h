#pragma once

#include "uninstallregistry.h"

// The list of installed programs as one key file per product,
// <root>var/lib/uninstall/<key name>.ini: "Name=Value" lines in UTF-8 below a "[key name]"
// line. A key file is never read or written through a symbolic link; one that is not a
// regular file, not UTF-8, holds NUL bytes, is larger than 64 KiB or holds a line that is no
// value cannot be opened. A last line cut short before its '=' is ignored.
class KeyFileUninstallRegistry : public UninstallRegistry
{
public:
    // root ends with '/'.
    explicit KeyFileUninstallRegistry(const QString &root);

    std::unique_ptr<UninstallKey> createKey(const QString &keyName) override;
    std::unique_ptr<UninstallKey> openKey(const QString &keyName) const override;
    bool deleteKey(const QString &keyName) override;

    // The folder holding the key files, with a final '/'.
    QString folder() const { return m_folder; }

private:
    QString m_root;
    QString m_folder;
};
