#pragma once

#include <QString>

// Indirect strings ("@module,-id,fallback") are resolved through this.
class ResourceStrings
{
public:
    virtual ~ResourceStrings() = default;
    // The text with %VARIABLES% expanded; false when the expansion fails.
    virtual bool expandEnvironment(const QString &text, QString *expanded) const = 0;
    // String resource number id of the module file; false when the module or a non-empty
    // string cannot be loaded.
    virtual bool loadString(const QString &moduleFile, unsigned id, QString *text) const = 0;
};
