// The own logon session and the console's, read raw: the caller compares them. Under Wine the
// own session is 0 and the console's 1, so no check assumes they are equal.
#include "sessions.h"
#include "testrunner.h"

#include <windows.h>

using namespace wincore;

TEST_CASE(ownSessionIsRead)
{
    unsigned long id = 0xDEADBEEFul;
    REQUIRE(ownSessionId(&id), "ProcessIdToSessionId failed");
    DWORD expected = 0;
    REQUIRE(ProcessIdToSessionId(GetCurrentProcessId(), &expected), "no session to compare with");
    CHECK_EQ(id, static_cast<unsigned long>(expected));
}

// A desktop (Wine's too) has a session at the console.
TEST_CASE(consoleSessionIsRead)
{
    CHECK(activeConsoleSessionId() != kNoConsoleSession, "no console session");
    CHECK_EQ(activeConsoleSessionId(), static_cast<unsigned long>(WTSGetActiveConsoleSessionId()));
}
