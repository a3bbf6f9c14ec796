/*
 * Converts the input to wide strings, asks the core and converts back; the output is overwritten
 * even on failure, so only the returned bool tells whether it counts.
 */
#include "winresourcestrings.h"

#include "modulestrings.h"

bool WinResourceStrings::expandEnvironment(const QString &text, QString *expanded) const
{
    std::wstring result;
    const bool ok = wincore::expandEnvironment(text.toStdWString(), &result);
    *expanded = QString::fromStdWString(result);
    return ok;
}

bool WinResourceStrings::loadString(const QString &moduleFile, unsigned id, QString *text) const
{
    std::wstring result;
    const bool ok = wincore::loadString(moduleFile.toStdWString(), id, &result);
    *text = QString::fromStdWString(result);
    return ok;
}
