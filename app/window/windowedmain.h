#pragma once

#include <QtGlobal>

struct KelvoState;
struct Platform;

// The windowed program: builds the GUI application object, opens the settings into state and
// runs until the main window ends; the exit code. Part of the windowed library.
extern "C" Q_DECL_EXPORT int kelvoWindowedMain(
    int argc, char *argv[], Platform *platform, KelvoState *state);

// Runs kelvoWindowedMain, linked in (windowedmain_linked.cpp) or loaded from the library
// beside the program (windowedmain_loaded.cpp); the exit code.
int runWindowedMain(int argc, char *argv[], Platform &platform, KelvoState &state);
