#pragma once

#include "shelllinks.h"

#include <QStringList>

// Links as freedesktop desktop entries: Name is the link file's name without its ending, Exec
// starts the target (a document through xdg-open), Path is the working folder.
class DesktopEntryLinks : public ShellLinks
{
public:
    QString fileSuffix() const override;
    bool save(const ShellLink &link, const QString &linkFile) override;

    // The text of the desktop entry for a link named name.
    static QByteArray entryText(const ShellLink &link, const QString &name);
    // One argument of an Exec key, quoted so that it reaches the program as it stands.
    static QString quoteExecArgument(const QString &argument);
};
