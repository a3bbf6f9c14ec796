/*
 * Passes the arguments to kelvoWindowedMain and returns its exit code unchanged.
 */
#include "windowedprocess.h"

#include "launch.h"

int runWindowedProcess(int argc, char *argv[])
{
    return kelvoWindowedMain(argc, argv);
}
