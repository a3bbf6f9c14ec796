/*
 * Hands over to the directly linked kelvoWindowedMain, passing the references as pointers.
 */
#include "windowedmain.h"

int runWindowedMain(int argc, char *argv[], Platform &platform, KelvoState &state)
{
    return kelvoWindowedMain(argc, argv, &platform, &state);
}
