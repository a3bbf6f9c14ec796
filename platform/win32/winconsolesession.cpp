#include "winconsolesession.h"

#include "sessions.h"

ConsoleSession::State WinConsoleSession::state()
{
    unsigned long own = 0;
    if (!wincore::ownSessionId(&own))
        return State::Unknown;
    const unsigned long console = wincore::activeConsoleSessionId();
    // No session at the console, e.g. while the console session is being switched.
    if (console == wincore::kNoConsoleSession)
        return State::Unknown;
    return own == console ? State::Active : State::Inactive;
}
