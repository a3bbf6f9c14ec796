#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   tools/test.sh [ctest options]              the normal build in build/
#   tools/test.sh --sanitize [ctest options]   an AddressSanitizer and UndefinedBehaviorSanitizer
#                                              build in build-asan/, the suite but the Wine tests,
#                                              leak detection on
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--sanitize" ]; then
    bash tools/build.sh
    ctest --test-dir build --output-on-failure "$@"
    exit
fi
shift

bash tools/install-deps.sh
. tools/configure.sh
configure_build build-asan "test: configuring the sanitized build failed" -DKELVARO_SANITIZE=ON
cmake --build build-asan --parallel "$(nproc)"

# Every report ends the program that made it, and so fails its test. Leaks that belong to Qt
# or system libraries are listed, with their owner, in the suppression file.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The Windows core runs under Wine and is not built with the sanitizers.
ctest --test-dir build-asan --output-on-failure -E '^win32_core$' "$@"
