#pragma once

#include "specialfolders.h"

// The special folders as fixed folders below a root ($KELVARO_ROOT, "/" when unset).
class LinuxFolders : public SpecialFolders
{
public:
    explicit LinuxFolders(const QString &root);
    QString folderPath(int csidl) const override;

    // The root from the environment, absolute, with a final '/'.
    static QString rootFromEnvironment();

private:
    QString m_root;
};
