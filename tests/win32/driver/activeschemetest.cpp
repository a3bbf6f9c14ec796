// Activating a power scheme through powrprof.
#include "activescheme.h"
#include "testrunner.h"

using namespace wincore;

namespace {

const SchemeGuid kBalanced
    = { 0x381b4222, 0xf694, 0x41f0, { 0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e } };

} // namespace

TEST_CASE(activatingASchemeReturnsWinesAnswer)
{
    // Wine's powrprof accepts any scheme without changing anything.
    CHECK_EQ(setActiveScheme(kBalanced), 0UL);
}

TEST_CASE(schemeReachesWindowsFieldForField)
{
    // Windows' own text of the GUID that setActiveScheme hands to powrprof. The second has the
    // top bit set in every field, so a narrowed or sign-extended field shows.
    const struct
    {
        SchemeGuid scheme;
        const wchar_t *text;
    } cases[] = {
        { kBalanced, L"{381B4222-F694-41F0-9685-FF5BB260DF2E}" },
        { { 0xffeeddcc, 0xbbaa, 0x9988, { 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00 } },
            L"{FFEEDDCC-BBAA-9988-7766-554433221100}" },
    };
    for (const auto &c : cases)
        CHECK_EQ(formatSchemeGuid(c.scheme), std::wstring(c.text));
}
