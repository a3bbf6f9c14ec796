#pragma once

// What the checks against a real compositor share: waiting for a back end's answer, and the
// child process that shows a Wayland window.

#include "foregroundwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <cstdio>

// Waits, with the event loop running, until the answer is the expected one; false, saying what
// it got, after timeoutMs.
inline bool answersWithin(
    ForegroundWindow &foreground, qint64 expected, const char *what, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    qint64 got = -1;
    while (waited.elapsed() < timeoutMs) {
        got = foreground.ownerPid();
        if (got == expected)
            return true;
        QTest::qWait(50);
    }
    std::fprintf(stderr, "%s: the answer is %lld, not %lld\n", what, got, expected);
    return false;
}

// The child started with --wayland-window: one window until it is ended.
inline int runWaylandWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    return app.exec();
}
