#pragma once

#include "resourcestrings.h"

// Environment expansion and string resources of modules, as the shell resolves indirect names.
class WinResourceStrings : public ResourceStrings
{
public:
    // False when the expansion fails or does not fit 256 characters.
    bool expandEnvironment(const QString &text, QString *expanded) const override;
    // False when the module or a non-empty string cannot be loaded.
    bool loadString(const QString &moduleFile, unsigned id, QString *text) const override;
};
