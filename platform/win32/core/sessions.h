#pragma once

namespace wincore {

// ProcessIdToSessionId(GetCurrentProcessId()): false when the id could not be read.
bool ownSessionId(unsigned long *id);

// WTSGetActiveConsoleSessionId: 0xFFFFFFFF while no session is attached to the console.
unsigned long activeConsoleSessionId();

constexpr unsigned long kNoConsoleSession = 0xFFFFFFFFul;

} // namespace wincore
