#!/usr/bin/env bash
# The built kelvo on a real X display with a window manager (openbox) and a notification area
# (trayer): the normal start hides the window, a second start ends with 255 and brings the
# first one's window back, after the first was killed with SIGKILL the next start runs, and
# SIGTERM ends that one with exit code 0.
# Usage: windowed_desktop.sh KELVO
set -euo pipefail
kelvo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-desktop.XXXXXX")
# shellcheck source=tools/desktop-lib.sh
. "$(dirname "$0")/../../tools/desktop-lib.sh"
LOG_FOLDERS=("$work" "$work/desktop")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    desktop_stop "$work/desktop"
    rm -rf "$work"
}
trap cleanup EXIT

desktop_start "$work/desktop" || fail "no desktop"

export KELVARO_ROOT=$work/root XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
# No power service: the stored schemes count, so the list below makes a normal start.
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-bus
mkdir -m 0700 "$XDG_RUNTIME_DIR"
data="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
mkdir -p "$data"
cat >"$data/kelvo.ini" <<'INI'
[GUI]
Icons=yes
Style=Default

[General]
Refresh=60

[Profiles]
1\uuid={11111111-0000-0000-0000-000000000000}
2\uuid={00000000-0000-0000-0000-000000000000}
3\uuid={00000000-0000-0000-0000-000000000000}
4\uuid={33333333-0000-0000-0000-000000000000}
size=4

[Applications]
1\name=game.exe
1\mode=3
1\always=true
size=1
INI

map_state() { xwininfo -name Kelvaro 2>/dev/null | sed -n 's/.*Map State: //p'; }
is_state() { [ "$(map_state)" = "$1" ]; }

"$kelvo" >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
within 100 is_state IsUnMapped || fail "the first start's window is not hidden (state: $(map_state))"
echo "first start: window hidden in the notification area"

status=0
timeout 20 "$kelvo" >"$work/second.log" 2>&1 || status=$?
[ "$status" = 255 ] || fail "the second start ended with $status, not 255"
within 50 is_state IsViewable || fail "the first instance's window did not show (state: $(map_state))"
kill -0 "$first" || fail "the first instance ended"
echo "second start: ended with 255, the first instance's window shows"

kill -9 "$first"
wait "$first" 2>/dev/null || true
"$kelvo" >"$work/third.log" 2>&1 &
third=$!
pids+=($third)
within 100 is_state IsUnMapped || fail "the start after SIGKILL shows no window of its own"
sleep 1
kill -0 "$third" || fail "the start after SIGKILL ended: $(cat "$work/third.log")"
echo "after SIGKILL: the next start runs"

# A logout's SIGTERM ends kelvo through its normal teardown.
kill -TERM "$third"
status=0
wait "$third" || status=$?
[ "$status" = 0 ] || fail "SIGTERM ended kelvo with $status, not 0: $(cat "$work/third.log")"
echo "SIGTERM: ended with 0"
echo "1 passed, 0 failed"
