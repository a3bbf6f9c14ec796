#pragma once

#include <QString>

// What a link file says: the program or document it starts and how.
struct ShellLink
{
    QString target;
    QString arguments;
    QString workingFolder; // empty: none
    QString description; // empty: none
    QString iconFile; // empty: the target's own picture
    int iconIndex = 0;
    int showCommand = 0; // 0: the system's default window state
};

// Link files the desktop shows in its menus and starts at logon: Windows shell links,
// freedesktop desktop entries elsewhere.
class ShellLinks
{
public:
    virtual ~ShellLinks() = default;
    // The ending of a link file's name, with its dot (".lnk", ".desktop").
    virtual QString fileSuffix() const = 0;
    // Writes the link file; false when it was not written (its folder must exist).
    virtual bool save(const ShellLink &link, const QString &linkFile) = 0;
};
