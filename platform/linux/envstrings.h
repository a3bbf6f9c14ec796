#pragma once

#include "resourcestrings.h"

// No string-resource modules exist here; %VARIABLE% references expand as on Windows.
class EnvStrings : public ResourceStrings
{
public:
    bool expandEnvironment(const QString &text, QString *expanded) const override;
    bool loadString(const QString &moduleFile, unsigned id, QString *text) const override;
};
