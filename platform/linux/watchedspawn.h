#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a program without waiting for it and reports its exit code from the event loop when it
// ends. The program is never killed: one still running when this process ends runs on. False
// when it did not start, or when the system cannot watch a child without waiting for it (no
// pidfd): the caller then starts it the plain way.
bool spawnWatched(
    const QString &program, const QStringList &arguments, std::function<void(int)> finished);
