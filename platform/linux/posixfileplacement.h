#pragma once

#include "fileplacement.h"

// fstat/stat for the identity, rename(2) for the replacement.
class PosixFilePlacement : public FilePlacement
{
public:
    bool identifyHandle(int handle, Id *id) const override;
    bool identifyPath(const QString &path, Id *id) const override;
    bool replace(const QString &from, const QString &to) const override;
};
