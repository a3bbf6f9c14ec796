#pragma once

// The system bus, connected within a time limit. Qt's connect has none: a bus that takes the
// connection and never answers would hold the caller for good, so the connect runs on a thread
// of its own and is left behind when it overruns. The first attempt's outcome stands for the
// whole process.
namespace SystemBus {

// True when QDBusConnection::systemBus() is connected, waiting at most timeoutMs for the first
// attempt; false at once after an attempt failed or was left running.
bool connectWithin(int timeoutMs);

// Whether an attempt was left running: Qt's bus thread is stuck in it, so the process must end
// without waiting for that thread.
bool abandoned();

} // namespace SystemBus
