#pragma once

#include "scriptlauncher.h"

class SpecialFolders;

// Batch files for cmd.exe from the system folder, in the local code page.
class WinScriptLauncher : public ScriptLauncher
{
public:
    // folders must outlive this object.
    explicit WinScriptLauncher(const SpecialFolders &folders)
        : m_folders(folders)
    {
    }
    Form form() const override { return Form::Batch; }
    QString fileSuffix() const override;
    QByteArray content(const QStringList &lines) const override;
    bool start(const QString &script) const override;

private:
    const SpecialFolders &m_folders;
};
