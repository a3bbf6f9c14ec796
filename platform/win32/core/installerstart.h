#pragma once

#include <string>

namespace wincore {

// Whether the file carries a valid Authenticode signature (WinVerifyTrust, generic verify
// action, no user interface) whose signer's simple display name equals publisher. False for
// an unsigned or altered file, an untrusted chain or another signer.
bool verifyInstaller(const std::wstring &path, const std::wstring &publisher);

// Starts the file through the shell (ShellExecuteExW, verb "open", SW_SHOW, no error box)
// without waiting for it; true when it started.
bool startInstaller(const std::wstring &path);

// Holds the file open for reading, denying other writers, from verification until the start
// has returned; true when both succeeded.
bool verifyAndStartInstaller(const std::wstring &path, const std::wstring &publisher);

} // namespace wincore
