#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

// The requests to end the program that reach it from outside (a logout, kill, Ctrl+C; on Linux
// SIGTERM, SIGINT and SIGHUP), turned into something the event loop can watch: a signal handler
// may do no more than write to a descriptor. While one lives, these requests no longer end the
// process by themselves; the previous handling comes back when it goes. One at a time.
class TerminationPipe
{
public:
    virtual ~TerminationPipe() = default;
    // The descriptor that turns readable when a request arrives.
    virtual qintptr readEnd() const = 0;
    // The signal numbers that arrived since the last call, oldest first; empty when none.
    virtual std::vector<int> take() = 0;
};

// Catches the requests (library kelvaro_termination). Null where the system sends none, when
// another one lives, or when the descriptor could not be made.
std::unique_ptr<TerminationPipe> catchTerminationRequests();
