#pragma once

#include "consolesession.h"

// Compares the own logon session with the one attached to the physical console.
class WinConsoleSession : public ConsoleSession
{
public:
    State state() override;
};
