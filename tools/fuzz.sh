#!/usr/bin/env bash
# Builds one libFuzzer target with clang into build-fuzz/ and runs it from its checked-in seed
# corpus for SECONDS (default 30). New inputs go to build-fuzz/corpus/TARGET, never into the
# sources; a crash leaves its input in build-fuzz/crashes/ and ends with a non-zero status.
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   tools/fuzz.sh --list
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(fuzz_controlfile fuzz_settings fuzz_friendlyname fuzz_pathcheck fuzz_padfile
    fuzz_uninstallkey fuzz_execquoting)
if [ "${1:-}" = "--list" ]; then
    printf '%s\n' "${targets[@]}"
    exit 0
fi
if [ $# -lt 1 ]; then
    echo "usage: tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]  (tools/fuzz.sh --list)" >&2
    exit 2
fi
target=$1
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
case " ${targets[*]} " in
*" $target "*) ;;
*)
    echo "fuzz: no target $target (tools/fuzz.sh --list)" >&2
    exit 2
    ;;
esac

bash tools/install-deps.sh --test
. tools/configure.sh
CC=clang-14 CXX=clang++-14 configure_build build-fuzz "fuzz: configuring failed" -DKELVARO_FUZZ=ON
cmake --build build-fuzz --target "$target"

seeds=tests/fuzz/corpus/${target#fuzz_}
work=build-fuzz/corpus/$target
mkdir -p "$work" build-fuzz/crashes
dict=()
[ -f "tests/fuzz/${target#fuzz_}.dict" ] && dict=(-dict="tests/fuzz/${target#fuzz_}.dict")
# The targets' temporary files go to memory where it is at hand: disks would only slow them.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
"build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/crashes/"$target"- "${dict[@]}" "$@" "$work" "$seeds"
