#include "testenv.h"
#include "testrunner.h"
#include "testwindows.h"

#include <windows.h>

#include <cstdio>
#include <string>

int main()
{
    // The cross-process window test runs this driver again as the process to be restored.
    int argumentCount = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    if (arguments && argumentCount == 4 && std::wstring(arguments[1]) == kChildWindowSwitch) {
        const int status = runChildWindow(arguments[2], arguments[3]);
        LocalFree(arguments);
        return status;
    }
    LocalFree(arguments);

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
