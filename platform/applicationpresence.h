#pragma once

#include <QString>

// Whether the application runs, as the installer must know before it touches its files.
class ApplicationPresence
{
public:
    virtual ~ApplicationPresence() = default;
    // True when the application runs: its main window titled windowTitle exists, or (where
    // windows cannot be looked up by title) a process other than this one runs the very file
    // programFile names (a full path; a program of that name elsewhere does not count).
    // False when it does not or the system cannot tell.
    virtual bool isRunning(const QString &windowTitle, const QString &programFile) const = 0;
};
