#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (Ninja when present; a
# build/ folder made with another generator keeps its generator).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

. tools/configure.sh
configure_build build "build: configuring failed"
cmake --build build --parallel "$(nproc)"
