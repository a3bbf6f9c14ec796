# shellcheck shell=bash
# Sourced by the scripts that wait on conditions or need an X desktop (integration tests,
# benchmarks, tools/desktop-env.sh):
#
#   within TENTHS COMMAND...          runs COMMAND until it succeeds, for up to TENTHS tenths of
#                                     a second; 1 when it never did
#   fail MESSAGE                      a test's failure: MESSAGE and the logs on stdout, exit 1
#   die MESSAGE                       a tool's failure: "$TOOL_NAME: MESSAGE" and the logs on
#                                     stderr, exit 1
#   desktop_start STATEDIR [--bare]   Xvfb with openbox and a notification area (trayer), or
#                                     with --bare Xvfb alone; exports DISPLAY and DESKTOP_PIDS,
#                                     keeps the logs and the pid list in STATEDIR. 1, with the
#                                     reason on stderr and nothing left running, when a part did
#                                     not come up
#   desktop_stop STATEDIR             ends exactly the processes desktop_start recorded there
#
# The logs shown are the *.log files in the folders of LOG_FOLDERS, which the caller sets.
declare -p LOG_FOLDERS >/dev/null 2>&1 || LOG_FOLDERS=()

within() {
    local tries=$1
    shift
    while [ "$tries" -gt 0 ]; do
        if "$@"; then return 0; fi
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

show_logs() {
    local folder log
    for folder in "${LOG_FOLDERS[@]}"; do
        for log in "$folder"/*.log; do
            [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
        done
    done
    return 0
}

fail() {
    echo "FAIL: $*"
    show_logs
    exit 1
}

die() {
    echo "${TOOL_NAME:-${0##*/}}: $*" >&2
    show_logs >&2
    exit 1
}

# Field 22 of /proc/PID/stat: tells a recorded process from a later one that reuses its pid.
start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo "${20}"
}

# True while the process runs; a child that ended but was not waited for counts as ended.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

_desktop_record() {
    local started
    started=$(start_time "$3") || started=0
    echo "$2 $3 $started" >>"$1/pids"
    DESKTOP_PIDS="${DESKTOP_PIDS:+$DESKTOP_PIDS }$3"
}

_desktop_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep window >/dev/null; }
_desktop_tray_ready() { xwininfo -root -tree 2>/dev/null | grep panel >/dev/null; }

_desktop_start_tray() {
    trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 \
        >>"$1/trayer.log" 2>&1 &
    _desktop_record "$1" trayer $!
}

_desktop_failed() {
    echo "desktop: $2" >&2
    desktop_stop "$1"
    return 1
}

desktop_start() {
    local state=$1 bare=${2:-}
    mkdir -p "$state"
    [ ! -s "$state/pids" ] || { echo "desktop: $state already holds a running desktop" >&2; return 1; }
    DESKTOP_PIDS=
    rm -f "$state/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$state/display" \
        >"$state/xvfb.log" 2>&1 &
    _desktop_record "$state" Xvfb $!
    within 100 test -s "$state/display" || { _desktop_failed "$state" "Xvfb did not start"; return 1; }
    DISPLAY=:$(head -n 1 "$state/display")
    export DISPLAY DESKTOP_PIDS
    [ "$bare" = --bare ] && return 0
    openbox --sm-disable >"$state/openbox.log" 2>&1 &
    _desktop_record "$state" openbox $!
    within 100 _desktop_wm_ready || { _desktop_failed "$state" "openbox did not start"; return 1; }
    # The notification area goes after the window manager; a tray that did not come up is
    # started once more.
    _desktop_start_tray "$state"
    if ! within 50 _desktop_tray_ready; then
        _desktop_start_tray "$state"
        within 100 _desktop_tray_ready || { _desktop_failed "$state" "no notification area"; return 1; }
    fi
    export DESKTOP_PIDS
}

# Newest first, each given 5 s after SIGTERM before SIGKILL.
desktop_stop() {
    local state=$1 lines=() name pid started deadline i
    [ -f "$state/pids" ] || return 0
    mapfile -t lines <"$state/pids"
    for ((i = ${#lines[@]} - 1; i >= 0; i--)); do
        read -r name pid started <<<"${lines[i]}"
        [[ "$pid" =~ ^[0-9]+$ ]] || continue
        # A pid that now names another process is left alone.
        [ "$(start_time "$pid" || true)" = "$started" ] || continue
        kill -TERM "$pid" 2>/dev/null || continue
        deadline=$((SECONDS + 5))
        while alive "$pid" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
        if alive "$pid"; then
            echo "desktop: $name ($pid) ignored SIGTERM, killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
        # Reaps our own child; for another shell's it returns at once.
        wait "$pid" 2>/dev/null || true
    done
    rm -f "$state/pids" "$state/display"
    DESKTOP_PIDS=
}
