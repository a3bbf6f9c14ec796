#pragma once

namespace wincore {

// GetForegroundWindow + GetWindowThreadProcessId: the process id owning the foreground window;
// 0 when there is no foreground window.
unsigned long foregroundProcessId();

} // namespace wincore
