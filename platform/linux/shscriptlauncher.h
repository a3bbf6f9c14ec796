#pragma once

#include "scriptlauncher.h"

// Scripts for the system's /bin/sh, named in the file-name encoding.
class ShScriptLauncher : public ScriptLauncher
{
public:
    Form form() const override { return Form::Shell; }
    QString fileSuffix() const override;
    QByteArray content(const QStringList &lines) const override;
    bool start(const QString &script) const override;
};
