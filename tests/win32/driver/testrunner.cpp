/*
 * Keeps a list of named test functions, runs them in the order they were registered and prints an
 * outcome for each. Checks report through a shared failure counter, and a case has failed when the
 * counter rose while it ran. The counter and the list of unjudged reasons have no lock, so checks
 * belong on the thread that runs the cases.
 */
#include "testrunner.h"

#include <windows.h>

#include <cstdio>
#include <exception>
#include <vector>

namespace {

struct Registered
{
    const char *name;
    TestFunction function;
};

// Built on first use, so tests may register from static initialisers in other source files,
// whatever order those run in.
std::vector<Registered> &registry()
{
    static std::vector<Registered> tests;
    return tests;
}

int g_failedChecks = 0;

} // namespace

bool registerTest(const char *name, TestFunction function)
{
    registry().push_back({ name, function });
    return true;
}

bool checkResult(
    bool ok, const char *expression, const std::string &detail, const char *file, int line)
{
    if (!ok) {
        ++g_failedChecks;
        std::printf(
            "    %s:%d: check failed: %s\n        %s\n", file, line, expression, detail.c_str());
        // Flushed at once so the message is not lost if the process dies later in the case.
        std::fflush(stdout);
    }
    return ok;
}

// Control characters become visible codes, a tab for example \x09, and the rest is converted to
// UTF-8.
std::string printable(const std::wstring &text)
{
    std::wstring escaped;
    for (wchar_t c : text) {
        if (c < 0x20) {
            wchar_t code[8];
            std::swprintf(code, 8, L"\\x%02x", static_cast<unsigned>(c));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    // WideCharToMultiByte fails for a length of 0, so empty text is answered before it.
    if (escaped.empty())
        return "\"\"";
    const int bytes = WideCharToMultiByte(
        CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, escaped.data(), static_cast<int>(escaped.size()), &utf8[0],
        bytes, nullptr, nullptr);
    return '"' + utf8 + '"';
}

std::string printable(const std::string &text) { return '"' + text + '"'; }

std::string printable(long long value) { return std::to_string(value); }

std::string printable(unsigned long long value) { return std::to_string(value); }

namespace {
std::vector<std::string> g_notJudged;
} // namespace

void notJudged(const char *what) { g_notJudged.emplace_back(what); }

int runAllTests()
{
    int passed = 0;
    int failed = 0;
    int unjudged = 0;
    for (const Registered &test : registry()) {
        const int failedBefore = g_failedChecks;
        g_notJudged.clear();
        std::printf("%s\n", test.name);
        std::fflush(stdout);
        bool aborted = false;
        try {
            test.function();
        } catch (const RequirementFailed &) {
            // This only adds the note to the printed line; pass or fail still comes from the
            // counter.
            aborted = true;
        } catch (const std::exception &error) {
            checkResult(false, "no exception", error.what(), __FILE__, __LINE__);
        }
        const bool ok = g_failedChecks == failedBefore;
        // A failed check outweighs a reason not to judge. An unjudged case counts as neither
        // passed nor failed and leaves the exit code at 0.
        if (ok && !g_notJudged.empty()) {
            for (const std::string &what : g_notJudged)
                std::printf("  NOT JUDGED %s: %s\n", test.name, what.c_str());
            ++unjudged;
            continue;
        }
        std::printf("%s %s%s\n", ok ? "  PASS" : "  FAIL", test.name,
            aborted ? " (stopped at a failed requirement)" : "");
        ok ? ++passed : ++failed;
    }
    if (unjudged > 0)
        std::printf(
            "%d passed, %d failed, %d not judged on this system\n", passed, failed, unjudged);
    else
        std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
