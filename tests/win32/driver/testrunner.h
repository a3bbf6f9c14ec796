#pragma once

#include <string>

// A minimal test runner: cases register themselves, checks report with file and line, and the
// run ends with one line "N passed, M failed".

using TestFunction = void (*)();

bool registerTest(const char *name, TestFunction function);
int runAllTests();

// Records a failed check of the current case; returns ok.
bool checkResult(
    bool ok, const char *expression, const std::string &detail, const char *file, int line);

// Notes that this system could not judge a check of the current case: the case is reported by
// that name and not counted as passed.
void notJudged(const char *what);

// Thrown by REQUIRE to end the current case when the rest would make no sense.
struct RequirementFailed
{
};

// Printable UTF-8 text of a wide string, with control characters escaped.
std::string printable(const std::wstring &text);
std::string printable(const std::string &text);
std::string printable(long long value);
std::string printable(unsigned long long value);
inline std::string printable(long value) { return printable(static_cast<long long>(value)); }
inline std::string printable(int value) { return printable(static_cast<long long>(value)); }
inline std::string printable(unsigned long value)
{
    return printable(static_cast<unsigned long long>(value));
}
inline std::string printable(unsigned value)
{
    return printable(static_cast<unsigned long long>(value));
}
inline std::string printable(bool value) { return value ? "true" : "false"; }
inline std::string printable(const wchar_t *text) { return printable(std::wstring(text)); }
inline std::string printable(const char *text) { return printable(std::string(text)); }

#define TEST_CASE(name)                                                                            \
    static void name();                                                                            \
    static const bool name##_registered = registerTest(#name, name);                               \
    static void name()

#define CHECK(condition, message)                                                                  \
    checkResult((condition), #condition, (message), __FILE__, __LINE__)

#define CHECK_EQ(actual, expected)                                                                 \
    [&] {                                                                                          \
        const auto &a_ = (actual);                                                                 \
        const auto &e_ = (expected);                                                               \
        return checkResult(a_ == e_, #actual " == " #expected,                                     \
            "got " + printable(a_) + ", expected " + printable(e_), __FILE__, __LINE__);           \
    }()

#define REQUIRE(condition, message)                                                                \
    do {                                                                                           \
        if (!CHECK(condition, message))                                                            \
            throw RequirementFailed();                                                             \
    } while (false)
