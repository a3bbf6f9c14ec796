# Sourced by the build scripts. configure_build DIR MESSAGE [CMAKE ARGS...] configures the
# source tree into DIR (Ninja when present; a folder made with another generator keeps its
# generator), shows CMake's output only when it fails, and then ends the script with MESSAGE.
configure_build() {
    local dir=$1 message=$2
    shift 2
    local generator=()
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    # Compiler results are shared between builds of any checkout below the same parent folder
    # (worktrees, CI's fresh clone): paths are hashed relative to it.
    local launcher=()
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ccache >/dev/null 2>&1; then
        local base
        base=$(cd .. && pwd)
        launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$base;CCACHE_NOHASHDIR=1;ccache"
            "-DCMAKE_C_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$base;CCACHE_NOHASHDIR=1;ccache")
    fi
    local log
    log=$(mktemp)
    if ! cmake -S . -B "$dir" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" \
        >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "$message" >&2
        exit 1
    fi
    rm -f "$log"
}
