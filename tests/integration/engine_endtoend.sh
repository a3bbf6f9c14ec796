#!/usr/bin/env bash
# The built kelvo at its main job against the real power-profiles-daemon on a private system
# bus: a listed program starts and its level's profile becomes active within one check
# interval; it stops and Green's profile returns; SIGTERM ends kelvo with 0 and leaves the
# control file's level active.
# Usage: engine_endtoend.sh KELVO POWER_ENV_SCRIPT
set -euo pipefail
kelvo=$1
power_env=$2
# One interval of 10 s plus the time a check and the daemon take.
WITHIN_TENTHS=120
APP=kelvo-e2e-sleep
SERVICE=net.hadess.PowerProfiles
OBJECT=/net/hadess/PowerProfiles

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-e2e.XXXXXX")
pids=()
env_started=0
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ "$env_started" = 1 ]; then bash "$power_env" stop "$work/bus" || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log "$work"/bus/*.log; do
        [ -f "$log" ] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

active_profile() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest=$SERVICE $OBJECT \
        org.freedesktop.DBus.Properties.Get string:$SERVICE string:ActiveProfile 2>/dev/null \
        | sed -n 's/.*variant *string "\(.*\)"/\1/p'
}
set_profile() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest=$SERVICE $OBJECT \
        org.freedesktop.DBus.Properties.Set string:$SERVICE string:ActiveProfile \
        "variant:string:$1" >/dev/null
}
is_profile() { [ "$(active_profile)" = "$1" ]; }
# True while the process runs; a child that ended but was not waited for counts as ended.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}
ended() { ! alive "$1"; }
# Waits for a process that was signalled and takes it off the list, so its id is never
# signalled again; the status goes to $status.
reap() {
    local pid kept=()
    status=0
    wait "$1" 2>/dev/null || status=$?
    for pid in "${pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    pids=("${kept[@]}")
}
# Polls a condition for up to $1 tenths of a second.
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
# Waits for the profile and prints how long it took.
expect_profile() {
    local profile=$1 what=$2 started=$EPOCHREALTIME
    within "$WITHIN_TENTHS" is_profile "$profile" \
        || fail "$what: the active profile is $(active_profile), not $profile"
    alive "$kelvo_pid" || fail "$what: kelvo ended"
    echo "$what: $profile after $(awk -v a="$started" -v b="$EPOCHREALTIME" \
        'BEGIN { printf "%.1f", b - a }') s"
}

mkdir "$work/bus"
env_started=1
line=$(bash "$power_env" start "$work/bus") || fail "tools/power-env.sh did not start"
export "${line?}"

export KELVARO_ROOT=$work/root XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -m 0700 "$XDG_RUNTIME_DIR"
data="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
mkdir -p "$data"
# The schemes of power-saver, balanced and performance as the daemon's profiles name them;
# Orange has none.
cat >"$data/kelvo.ini" <<INI
[General]
Refresh=10

[Profiles]
1\\uuid={68e9bd26-284b-52b8-9c2a-2be08773c47e}
2\\uuid={f2875d9e-50dc-55a1-a584-ed0ff7276422}
3\\uuid={00000000-0000-0000-0000-000000000000}
4\\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
size=4

[Applications]
1\\name=$APP
1\\mode=3
1\\always=true
size=1
INI
# The process list names a program by its file, so a copy of sleep is a program of its own.
cp "$(readlink -f "$(command -v sleep)")" "$work/$APP"

set_profile balanced || fail "the daemon refused balanced"
"$kelvo" >"$work/kelvo.log" 2>&1 &
kelvo_pid=$!
pids+=("$kelvo_pid")
# The built window applies Green at once.
expect_profile power-saver "kelvo started"

"$work/$APP" 600 &
app_pid=$!
pids+=("$app_pid")
expect_profile performance "$APP started"

kill "$app_pid"
reap "$app_pid"
expect_profile power-saver "$APP stopped"

# With the Red program running, only leaving kelvo can make Blue's profile active.
"$work/$APP" 600 &
app_pid=$!
pids+=("$app_pid")
expect_profile performance "$APP started again"
printf BLUE >"$data/kelvo.ctl"
kill -TERM "$kelvo_pid"
within 100 ended "$kelvo_pid" || fail "kelvo still runs 10 s after SIGTERM"
reap "$kelvo_pid"
[ "$status" = 0 ] || fail "SIGTERM ended kelvo with $status, not 0"
is_profile balanced || fail "after SIGTERM with BLUE in kelvo.ctl the profile is $(active_profile)"
echo "SIGTERM with kelvo.ctl BLUE: ended with 0, balanced active"
echo "1 passed, 0 failed"
