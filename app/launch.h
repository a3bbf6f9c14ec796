#pragma once

#include <QtGlobal>

// The windowed program: builds the GUI application object, the data folder and the settings,
// and runs until the main window ends; the exit code.
extern "C" Q_DECL_EXPORT int kelvoWindowedMain(int argc, char *argv[]);
