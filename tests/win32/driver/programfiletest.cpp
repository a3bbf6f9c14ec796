// The path of the running program's own file.
#include "programfile.h"
#include "testrunner.h"

#include <windows.h>

#include <cwctype>

using namespace wincore;

namespace {

// Only the tail is compared: with 10 characters of text against an end of 3, indices 7 to 9 are
// checked, both sides lowered by towlower.
bool endsWithIgnoringCase(const std::wstring &text, const std::wstring &end)
{
    // Without this check the unsigned subtraction below would wrap and index outside a text
    // shorter than the end.
    if (text.size() < end.size())
        return false;
    for (size_t i = 0; i < end.size(); ++i) {
        if (std::towlower(text[text.size() - end.size() + i]) != std::towlower(end[i]))
            return false;
    }
    return true;
}

} // namespace

TEST_CASE(programFileIsTheRunningDriver)
{
    const std::wstring path = programFilePath();
    // The leading backslash makes the whole file name count, so a longer name with the same ending
    // does not match.
    CHECK(endsWithIgnoringCase(path, L"\\kelvo-wincore-tests.exe"),
        "the driver's own file, got " + printable(path));
    const DWORD attributes = GetFileAttributesW(path.c_str());
    CHECK(attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY),
        "the path names an existing file");
}

TEST_CASE(programFileGrowsPastACutPath)
{
    const std::wstring path = programFilePath();
    // Above 8 characters, the capacity 8 is sure to cut the path, and size() - 1 cannot wrap.
    REQUIRE(path.size() > 8, "the driver's path is known");
    // Room for less than the path, for exactly its characters without the NUL, and for both.
    const unsigned long capacities[] = { 0, 1, 8, static_cast<unsigned long>(path.size() - 1),
        static_cast<unsigned long>(path.size()), static_cast<unsigned long>(path.size() + 1) };
    for (unsigned long capacity : capacities) {
        const std::wstring got = programFilePath(capacity);
        CHECK(got == path,
            "starting with room for " + std::to_string(capacity) + " characters, got "
                + printable(got));
    }
}
