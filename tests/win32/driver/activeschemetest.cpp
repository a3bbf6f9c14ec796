// Activating a power scheme through powrprof.
#include "activescheme.h"
#include "testrunner.h"

using namespace wincore;

TEST_CASE(activatingASchemeReturnsWinesAnswer)
{
    // Wine's powrprof accepts any scheme without changing anything.
    const SchemeGuid balanced
        = { 0x381b4222, 0xf694, 0x41f0, { 0x96, 0x85, 0xff, 0x5b, 0xb2, 0x60, 0xdf, 0x2e } };
    CHECK_EQ(setActiveScheme(balanced), 0UL);
}
