/*
 * Hands over through the running instance's window, so become() registers nothing.
 */
#include "winsingleinstance.h"

#include "toplevelwindows.h"

bool WinSingleInstance::handOver() { return wincore::restoreApplicationWindow(L"Kelvaro"); }

bool WinSingleInstance::become(std::function<void()>) { return true; }
