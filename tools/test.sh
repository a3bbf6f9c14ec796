#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite.
#   tools/test.sh [ctest options]              the whole suite in build/: the Linux tests, then
#                                              the Windows core under Wine; both always run
#   tools/test.sh --linux [ctest options]      only the Linux tests
#   tools/test.sh --wine [ctest options]       only the Windows core under Wine
#   tools/test.sh --sanitize [ctest options]   an AddressSanitizer and UndefinedBehaviorSanitizer
#                                              build in build-asan/, the suite but the Wine tests,
#                                              leak detection on
# Tests run side by side, one per processor; the ones that need the machine alone say so.
set -euo pipefail
cd "$(dirname "$0")/.."
step=all
case "${1:-}" in
--linux | --wine | --sanitize)
    step=${1#--}
    shift
    ;;
esac
jobs=$(nproc)

bash tools/install-deps.sh --test
if [ "$step" != sanitize ]; then
    bash tools/build.sh
    status=0
    # Most tests wait on buses, servers and timers more than they compute.
    if [ "$step" != wine ]; then
        ctest --test-dir build --output-on-failure -j "$((2 * jobs))" -LE '^wine$' "$@" || status=1
    fi
    if [ "$step" != linux ]; then
        ctest --test-dir build --output-on-failure -L '^wine$' "$@" || status=1
    fi
    exit $status
fi

. tools/configure.sh
configure_build build-asan "test: configuring the sanitized build failed" -DKELVARO_SANITIZE=ON
cmake --build build-asan --parallel "$jobs"

# Every report ends the program that made it, and so fails its test. Leaks that belong to Qt
# or system libraries are listed, with their owner, in the suppression file.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The Windows core runs under Wine and is not built with the sanitizers.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE '^wine$' "$@"
