#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (Ninja when present; a
# build/ folder made with another generator keeps its generator).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

generator=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then
    generator=(-G Ninja)
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
    cat "$log" >&2
    echo "build: configuring failed" >&2
    exit 1
fi
cmake --build build --parallel "$(nproc)"
