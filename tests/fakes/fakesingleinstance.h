#pragma once

#include "singleinstance.h"

#include <utility>

// A session with or without a running instance, for tests of the start-up logic.
class FakeSingleInstance : public SingleInstance
{
public:
    bool handOverAnswer = false; // true: another instance runs and takes the request
    bool becomeAnswer = true;
    int handOverCalls = 0;
    int becomeCalls = 0;

    bool handOver() override
    {
        ++handOverCalls;
        return handOverAnswer;
    }

    bool become(std::function<void()> onRestoreRequest) override
    {
        ++becomeCalls;
        if (becomeAnswer)
            m_onRestoreRequest = std::move(onRestoreRequest);
        return becomeAnswer;
    }

    // What a second start does to this instance; false when become() has not succeeded.
    bool fireRestoreRequest()
    {
        if (!m_onRestoreRequest)
            return false;
        m_onRestoreRequest();
        return true;
    }

private:
    std::function<void()> m_onRestoreRequest;
};
