#pragma once

#include "terminationpipe.h"

#include <csignal>

// SIGTERM, SIGINT and SIGHUP written as one byte each to a non-blocking pipe.
class SignalPipe : public TerminationPipe
{
public:
    // Null when another one lives or the pipe could not be made.
    static std::unique_ptr<SignalPipe> open();
    ~SignalPipe() override;
    SignalPipe(const SignalPipe &) = delete;
    SignalPipe &operator=(const SignalPipe &) = delete;

    qintptr readEnd() const override;
    std::vector<int> take() override;

private:
    SignalPipe() = default;

    struct sigaction m_previous[3] = {};
};
