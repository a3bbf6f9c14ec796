#pragma once

// Whether this program's logon session is the one at the physical console.
class ConsoleSession
{
public:
    enum class State { Active, Inactive, Unknown };
    virtual ~ConsoleSession() = default;
    // Active or Inactive; Unknown when the system cannot answer (callers count it as active).
    virtual State state() = 0;
};
