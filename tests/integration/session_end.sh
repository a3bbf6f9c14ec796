#!/usr/bin/env bash
# A logout through an X session manager: the windowed kelvo (on Xvfb, against the real
# power-profiles-daemon on a private bus) hears the session manager's save request, restores
# the control file's scheme before it answers, and restores it only once.
# Usage: session_end.sh KELVO XSMP_MANAGER POWER_ENV
set -euo pipefail
kelvo=$1 manager=$2 powerenv=$3
work=$(mktemp -d /tmp/kelvo-xsmp.XXXXXX)
# shellcheck source=tools/desktop-lib.sh
. "$(dirname "$0")/../../tools/desktop-lib.sh"
LOG_FOLDERS=("$work" "$work/x")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    desktop_stop "$work/x"
    bash "$powerenv" stop "$work/ppd" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/ppd"
address=$(bash "$powerenv" start "$work/ppd") || fail "no power daemon: $address"
export "${address?}"
ppd=(--system --print-reply --reply-timeout=2000 --dest=net.hadess.PowerProfiles
    /net/hadess/PowerProfiles org.freedesktop.DBus.Properties)
active() {
    dbus-send "${ppd[@]}.Get" string:net.hadess.PowerProfiles string:ActiveProfile \
        | sed -n 's/.*string "\(.*\)"/\1/p'
}
set_active() {
    dbus-send "${ppd[@]}.Set" string:net.hadess.PowerProfiles string:ActiveProfile \
        "variant:string:$1" >/dev/null
}
is_active() { [ "$(active)" = "$1" ]; }
guid() {
    python3 -c 'import sys, uuid
print("{%s}" % uuid.uuid5(uuid.UUID("6ba7b811-9dad-11d1-80b4-00c04fd430c8"),
    "net.hadess.PowerProfiles/" + sys.argv[1]))' "$1"
}

# The display alone: no window manager or tray that could join the session.
desktop_start "$work/x" --bare || fail "no X display"

# The manager reads its commands from a pipe this script holds open.
mkfifo "$work/commands"
"$manager" <"$work/commands" >"$work/manager.log" 2>&1 &
pids+=($!)
exec 4>"$work/commands"
within 50 grep -q '^SESSION_MANAGER=' "$work/manager.log" || fail "no session manager"
export "$(sed -n 1p "$work/manager.log")"

export KELVARO_ROOT=$work/root XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
mkdir -m 0700 "$XDG_RUNTIME_DIR"
data="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
mkdir -p "$data"
# A check once an hour: nothing but the session end changes the scheme during the test.
cat >"$data/kelvo.ini" <<INI
[GUI]
Icons=yes
Style=Default

[General]
Refresh=3600

[Profiles]
1\uuid=$(guid power-saver)
2\uuid=$(guid balanced)
3\uuid=$(guid balanced)
4\uuid=$(guid performance)
size=4

[Applications]
1\name=kelvo-not-running
1\mode=3
1\always=true
size=1
INI

"$kelvo" >"$work/kelvo.log" 2>&1 &
kelvo_pid=$!
pids+=($kelvo_pid)
within 100 grep -q '^registered' "$work/manager.log" || fail "kelvo did not join the session"
within 100 is_active power-saver || fail "kelvo did not apply Green (active: $(active))"
echo "kelvo joined the session and applied Green"

# A script forced Blue; somebody else switched to performance since.
printf 'BLUE' >"$data/kelvo.ctl"
set_active performance
echo shutdown >&4
within 100 grep -q '^save-yourself-done' "$work/manager.log" || fail "no answer to the save request"
is_active balanced || fail "the logout did not restore the control file's scheme (active: $(active))"
echo "logout: the control file's Blue was restored before kelvo answered"

# The scheme is restored once: the end of the program changes it no more.
set_active performance
if within 50 bash -c "! kill -0 $kelvo_pid 2>/dev/null"; then
    echo "kelvo ended when the session manager said so"
else
    kill -TERM "$kelvo_pid"
fi
status=0
wait "$kelvo_pid" || status=$?
[ "$status" = 0 ] || fail "kelvo ended with $status, not 0"
is_active performance || fail "the end of the program restored the scheme again (active: $(active))"
echo "kelvo ended with 0 and left the scheme alone"
echo "1 passed, 0 failed"
