#!/usr/bin/env bash
# CI's Windows step: for each target whose Qt for Windows is cached (tools/windows-qt.sh builds
# it once, outside CI's time), builds kelvo.exe and setup.exe and runs the switch smoke test
# under Wine; a target without the cache is skipped with one line saying so.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for arch in x86_64 i686; do
    if ! bash tools/windows-qt.sh --cached "$arch" >/dev/null; then
        echo "windows-ci: $arch skipped: no Qt for Windows cached (run tools/windows-qt.sh $arch once)"
        continue
    fi
    if ! bash tools/build-windows.sh "$arch"; then
        echo "windows-ci: $arch: the Windows build failed"
        status=1
        continue
    fi
    if ! bash tools/windows-smoke.sh "build-windows-$arch/dist"; then
        echo "windows-ci: $arch: the programs failed under Wine"
        status=1
    fi
done
exit $status
