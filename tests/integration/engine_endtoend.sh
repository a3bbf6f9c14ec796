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
. "$(dirname "$0")/endtoend_common.sh" kelvo-e2e

# Waits for the profile and prints how long it took.
expect_profile() {
    local profile=$1 what=$2 started=$EPOCHREALTIME
    within "$WITHIN_TENTHS" is_profile "$profile" \
        || fail "$what: the active profile is $(active_profile), not $profile"
    alive "$kelvo_pid" || fail "$what: kelvo ended"
    echo "$what: $profile after $(awk -v a="$started" -v b="$EPOCHREALTIME" \
        'BEGIN { printf "%.1f", b - a }') s"
}

start_power_env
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
