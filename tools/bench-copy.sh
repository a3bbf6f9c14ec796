#!/usr/bin/env bash
# Times the installer engine's copy of a 256 MiB file against cp (see bench_copy.cpp).
# Usage: tools/bench-copy.sh [BUILD_FOLDER [MIB [RUNS]]]   (default: build 256 15)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target bench_copy

work="$(mktemp -d /tmp/kelvaro-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT
"$build/tests/installer/bench/bench_copy" "$work" "${2:-256}" "${3:-15}"
