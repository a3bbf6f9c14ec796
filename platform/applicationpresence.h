#pragma once

#include <QString>

// Whether the application runs, as the installer must know before it touches its files.
class ApplicationPresence
{
public:
    virtual ~ApplicationPresence() = default;
    // True when the application runs: its main window titled windowTitle exists, or (where
    // windows cannot be looked up by title) a process of programFile other than this one runs.
    // False when it does not or the system cannot tell.
    virtual bool isRunning(const QString &windowTitle, const QString &programFile) const = 0;
};
