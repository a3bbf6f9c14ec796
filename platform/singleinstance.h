#pragma once

#include <functional>

// One windowed program per desktop session: a second start asks the first to restore its window.
// The caller does: if (instance.handOver()) return -1; instance.become(...);
class SingleInstance
{
public:
    virtual ~SingleInstance() = default;
    // Hands a restore request to this desktop session's running instance; true when one took it.
    // False when none runs, the endpoint is not ours, or delivery fails.
    virtual bool handOver() = 0;
    // Becomes this session's instance; from then on calls onRestoreRequest on the GUI thread (from
    // the event loop) for each valid restore request. False when that is not possible: the program
    // then runs alone and never ends because of it.
    virtual bool become(std::function<void()> onRestoreRequest) = 0;
};
