#!/usr/bin/env bash
# A private X desktop: Xvfb with openbox and a notification area (trayer), for tests, benchmarks
# and a look by eye.
#
#   desktop-env.sh start STATEDIR [--bare]   prints DISPLAY=... and DESKTOP_PIDS=... on stdout
#   desktop-env.sh stop STATEDIR             ends exactly the processes start recorded
#
# --bare starts Xvfb alone. Sourced (. tools/desktop-env.sh start STATEDIR) it exports DISPLAY
# and DESKTOP_PIDS into the calling shell instead, and returns 1 where a run would end with 1.
# STATEDIR holds the logs and the pid list; tools/desktop-lib.sh has the same as functions.

_desktop_env_usage() {
    echo "usage: desktop-env.sh start STATEDIR [--bare] | stop STATEDIR" >&2
    return 2
}

_desktop_env() {
    # shellcheck source=tools/desktop-lib.sh
    . "$(dirname "${BASH_SOURCE[0]}")/desktop-lib.sh"
    case "$1 $#" in
    "start 2" | "start 3")
        [ $# = 2 ] || [ "$3" = --bare ] || { _desktop_env_usage; return; }
        for tool in Xvfb openbox trayer xwininfo xprop; do
            [ "${3:-}" = --bare ] && [ "$tool" != Xvfb ] && continue
            command -v "$tool" >/dev/null || {
                echo "desktop-env: $tool is missing (tools/install-deps.sh --test)" >&2
                return 1
            }
        done
        desktop_start "$2" "${3:-}"
        ;;
    "stop 2") desktop_stop "$2" ;;
    *) _desktop_env_usage ;;
    esac
}

if [ "${BASH_SOURCE[0]}" != "$0" ]; then
    _desktop_env "$@"
else
    set -euo pipefail
    _desktop_env "$@" || exit $?
    if [ "$1" = start ]; then
        echo "DISPLAY=$DISPLAY"
        echo "DESKTOP_PIDS=$DESKTOP_PIDS"
    fi
fi
