#!/usr/bin/env bash
# The built kelvo and power-profiles-daemon's holds on a private system bus: Red is held, not
# written, and the daemon names Kelvaro and the winning program; another program's hold survives
# kelvo's level changes; a profile chosen by hand ends kelvo's hold until the level changes; and
# after kill -9 the daemon returns to the user's profile by itself. Prints the figures it waits
# for (the daemon's release after kill -9, a restarted kelvo's new hold).
# Usage: holds_endtoend.sh KELVO POWER_ENV_SCRIPT
set -euo pipefail
kelvo=$1
power_env=$2
# One interval of 10 s plus the time a check and the daemon take.
WITHIN_TENTHS=120
APP=kelvo-hold-sleep
FOREIGN=kelvo-foreign
. "$(dirname "$0")/endtoend_common.sh" kelvo-holds

# One line per hold: "ApplicationId|Reason|Profile".
holds() {
    property ActiveProfileHolds | awk '
        /string "ApplicationId"/ { key = "id" } /string "Reason"/ { key = "reason" }
        /string "Profile"/ { key = "profile" }
        /variant *string/ { v = $0; sub(/.*variant *string "/, "", v); sub(/"$/, "", v)
            f[key] = v; n++
            if (n == 3) { print f["id"] "|" f["reason"] "|" f["profile"]; n = 0 } }'
}
holds_are() { [ "$(holds | sort | tr '\n' ';')" = "$1" ]; }
seconds_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
expect() {
    local what=$1 profile=$2 held=$3 started=$EPOCHREALTIME
    within "$WITHIN_TENTHS" eval 'is_profile "$profile" && holds_are "$held"' \
        || fail "$what: profile $(active_profile), holds '$(holds | tr '\n' ';')'; expected $profile, '$held'"
    echo "$what: $profile, holds '$held' after $(seconds_since "$started") s"
}
start_kelvo() {
    "$kelvo" >>"$work/kelvo.log" 2>&1 &
    kelvo_pid=$!
    pids+=("$kelvo_pid")
}
start_app() {
    "$work/$APP" 600 &
    app_pid=$!
    pids+=("$app_pid")
}

start_power_env
# Green balanced, Blue power-saver, Orange none, Red performance.
cat >"$data/kelvo.ini" <<INI
[General]
Refresh=10

[Profiles]
1\\uuid={f2875d9e-50dc-55a1-a584-ed0ff7276422}
2\\uuid={68e9bd26-284b-52b8-9c2a-2be08773c47e}
3\\uuid={00000000-0000-0000-0000-000000000000}
4\\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
size=4

[Applications]
1\\name=$APP
1\\mode=3
1\\always=true
size=1
INI
cp "$(readlink -f "$(command -v sleep)")" "$work/$APP"
cp "$(readlink -f "$(command -v sleep)")" "$work/$FOREIGN"

set_profile power-saver || fail "the daemon refused power-saver"
start_kelvo
expect "kelvo started" balanced ""

start_app
expect "Red program started" performance "Kelvaro|Red: $APP|performance;"

# Another program's power-saver hold wins over kelvo's and outlives kelvo's level changes.
# The launched program notes its pid, to be ended by it.
powerprofilesctl launch -p power-saver -r "battery low" -i org.example.Foreign \
    bash -c 'echo $$ >"$1"; exec "$2" 600' bash "$work/foreign.pid" "$work/$FOREIGN" \
    >"$work/launch.log" 2>&1 &
launch_pid=$!
pids+=("$launch_pid")
expect "foreign hold taken" power-saver \
    "Kelvaro|Red: $APP|performance;org.example.Foreign|battery low|power-saver;"
kill "$app_pid"
reap "$app_pid"
expect "Red program stopped" power-saver "org.example.Foreign|battery low|power-saver;"
start_app
expect "Red program started again" power-saver \
    "Kelvaro|Red: $APP|performance;org.example.Foreign|battery low|power-saver;"
foreign_pid=$(cat "$work/foreign.pid") || fail "the launched program does not run"
[ "$(readlink "/proc/$foreign_pid/exe")" = "$work/$FOREIGN" ] || fail "the launched program ended"
kill "$foreign_pid"
within 50 ended "$launch_pid" || fail "powerprofilesctl launch did not end with its program"
reap "$launch_pid"
expect "foreign hold ended" performance "Kelvaro|Red: $APP|performance;"

# A profile chosen by hand ends kelvo's hold, and the next checks leave it alone.
set_profile power-saver
expect "power-saver chosen by hand" power-saver ""
sleep 11
is_profile power-saver && holds_are "" || fail "a check after the hand choice changed the profile"
echo "power-saver chosen by hand: still power-saver one check later"
# The next level changes apply Green's profile and hold Red again.
kill "$app_pid"
reap "$app_pid"
expect "Red program stopped" balanced ""
start_app
expect "Red program started" performance "Kelvaro|Red: $APP|performance;"

# kill -9: the daemon ends the hold with the connection.
killed=$EPOCHREALTIME
kill -KILL "$kelvo_pid"
within 10 eval 'is_profile balanced && holds_are ""' \
    || fail "1 s after kill -9 the profile is $(active_profile), holds '$(holds | tr '\n' ';')'"
echo "kill -9 while Red is held: balanced again after $(seconds_since "$killed") s"
reap "$kelvo_pid"

restarted=$EPOCHREALTIME
start_kelvo
expect "kelvo restarted (one check interval)" performance "Kelvaro|Red: $APP|performance;"
echo "restarted kelvo holds performance again after $(seconds_since "$restarted") s"
kill -TERM "$kelvo_pid"
within 100 ended "$kelvo_pid" || fail "kelvo still runs 10 s after SIGTERM"
reap "$kelvo_pid"
[ "$status" = 0 ] || fail "SIGTERM ended kelvo with $status, not 0"
is_profile balanced && holds_are "" || fail "after SIGTERM: $(active_profile), '$(holds | tr '\n' ';')'"
echo "SIGTERM: ended with 0, balanced active, no holds"
echo "1 passed, 0 failed"
