#pragma once

// Runs the windowed program; the exit code.
int runWindowedProcess(int argc, char *argv[]);
