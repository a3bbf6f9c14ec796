#include "testenv.h"
#include "testrunner.h"

#include <windows.h>

#include <cstdio>

int main()
{
    // The tests rewrite the power-scheme keys of HKEY_LOCAL_MACHINE: never on a real system.
    if (!runningUnderWine()) {
        std::printf("This driver changes machine-wide registry keys; run it only under Wine.\n");
        return 2;
    }
    if (!SetEnvironmentVariableW(kModuleFolderVariable, driverFolder().c_str())) {
        std::printf("Cannot set %ls.\n", kModuleFolderVariable);
        return 2;
    }
    return runAllTests();
}
