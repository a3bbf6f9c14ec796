// Environment expansion and string resources of a module built for the tests.
#include "modulestrings.h"
#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

using namespace wincore;

// An unknown variable is no failure: the call returns true and the text keeps the name with its
// percent signs. Empty input also succeeds, and it clears the result left by the call before.
TEST_CASE(expansionReplacesKnownVariablesOnly)
{
    std::wstring expanded;
    CHECK(expandEnvironment(L"%KELVOTEST_DIR%\\kelvotest.dll", &expanded), "known variable");
    CHECK_EQ(expanded, resourceModulePath());

    CHECK(expandEnvironment(L"%KELVOTEST_UNSET%\\x.dll", &expanded), "unknown variable");
    CHECK_EQ(expanded, std::wstring(L"%KELVOTEST_UNSET%\\x.dll"));

    CHECK(expandEnvironment(L"", &expanded), "empty text");
    CHECK(expanded.empty(), "expands to nothing");
}

TEST_CASE(expansionThatDoesNotFitFails)
{
    REQUIRE(SetEnvironmentVariableW(L"KELVOTEST_LONG", std::wstring(250, L'v').c_str()),
        "cannot set a test variable");
    std::wstring expanded;
    // 250 + 5 characters and the NUL fill the 256-character buffer exactly.
    CHECK(expandEnvironment(L"%KELVOTEST_LONG%12345", &expanded), "255 characters fit");
    CHECK_EQ(expanded.size(), size_t(255));
    // Planted so that the check for empty text shows the failed call clearing its output, not
    // merely leaving it alone.
    expanded = L"stale";
    // 250 + 6 characters and the NUL make 257, one more than the buffer holds.
    CHECK(!expandEnvironment(L"%KELVOTEST_LONG%123456", &expanded),
        "256 characters do not fit and must not pass for a result");
    CHECK(expanded.empty(), "a failed expansion leaves no text");
    // A null value removes the variable, so tests that run later in this process do not see it.
    SetEnvironmentVariableW(L"KELVOTEST_LONG", nullptr);
}

TEST_CASE(stringsLoadFromTheModuleAsDataFile)
{
    const std::wstring module = resourceModulePath();
    std::wstring text;
    CHECK(loadString(module, 101, &text), "string 101");
    CHECK_EQ(text, std::wstring(L"Kelvo Test Scheme"));
    CHECK(loadString(module, 102, &text), "string 102");
    CHECK_EQ(text, std::wstring(L"H\u00f6chstleistung"));
    // Too long a string is cut to 255 characters and still counts as loaded, unlike an expansion
    // that does not fit, which fails.
    CHECK(loadString(module, 103, &text), "string 103 of 300 characters");
    CHECK_EQ(text.size(), size_t(255));
    CHECK(text.compare(0, 20, L"01234567890123456789") == 0, "cut at the end, not the start");
}

TEST_CASE(stringsThatCannotBeLoaded)
{
    // Old text that the failed load has to clear.
    std::wstring text = L"stale";
    CHECK(!loadString(resourceModulePath(), 104, &text), "no string 104 in the module");
    CHECK(text.empty(), "a missing string leaves no text");
    CHECK(!loadString(resourceModulePath(), 0, &text), "number 0 is no string");
    // A module that cannot be found and an empty module name both give false, even though 101 is a
    // number that loads from the real module.
    CHECK(!loadString(driverFolder() + L"\\nosuchmodule.dll", 101, &text), "missing module");
    CHECK(!loadString(L"", 101, &text), "no module name");
}
