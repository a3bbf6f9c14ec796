#!/usr/bin/env bash
# Builds kelvo and shows its switches at work: /red, then /green, with the power profile and
# the control file after each; then starts the windowed program. Uses the machine's
# power-profiles-daemon when the system bus has one, else a private bus with the daemon on its
# fake driver (tools/power-env.sh).
# The data folder lies below $KELVARO_ROOT, a temporary folder unless that is set.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD

bash tools/build.sh
KELVO=$TOP/build/app/kelvo
[ -x "$KELVO" ] || { echo "run: $KELVO was not built" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-run.XXXXXX")
ENV_STARTED=0
cleanup() {
    if [ "$ENV_STARTED" = 1 ]; then
        bash "$TOP/tools/power-env.sh" stop "$WORK/bus" || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

SERVICE=""
OBJECT=""
# Finds the daemon under its current or its older name.
find_service() {
    local name path
    for name in org.freedesktop.UPower.PowerProfiles net.hadess.PowerProfiles; do
        path=/${name//./\/}
        if dbus-send --system --print-reply --reply-timeout=2000 --dest="$name" "$path" \
            org.freedesktop.DBus.Properties.Get "string:$name" string:ActiveProfile \
            >/dev/null 2>&1; then
            SERVICE=$name
            OBJECT=$path
            return 0
        fi
    done
    return 1
}

property() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest="$SERVICE" "$OBJECT" \
        org.freedesktop.DBus.Properties.Get "string:$SERVICE" "string:$1"
}

active_profile() {
    property ActiveProfile | sed -n 's/.*variant *string "\(.*\)"/\1/p'
}

offers() {
    property Profiles | grep -q "string \"$1\""
}

if find_service; then
    echo "Using the power-profiles-daemon of this machine ($SERVICE)."
    # Green is the profile active now, so /green puts the machine back as it was.
    GREEN=$(active_profile)
else
    echo "No power service on the system bus: starting a private one."
    mkdir "$WORK/bus"
    ENV_STARTED=1
    line=$(bash "$TOP/tools/power-env.sh" start "$WORK/bus")
    export "${line?}"
    find_service || { echo "run: the private power-profiles-daemon does not answer" >&2; exit 1; }
    GREEN=power-saver
fi

ROOT_GIVEN=1
if [ -z "${KELVARO_ROOT:-}" ]; then
    ROOT_GIVEN=0
    export KELVARO_ROOT=$WORK/root
fi
DATA="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
mkdir -p "$DATA"

scheme() {
    /usr/bin/python3 -c 'import sys, uuid
ns = uuid.UUID("6ba7b811-9dad-11d1-80b4-00c04fd430c8")
print("{%s}" % uuid.uuid5(ns, "net.hadess.PowerProfiles/" + sys.argv[1]))' "$1"
}
NO_SCHEME="{00000000-0000-0000-0000-000000000000}"

BEFORE=$(active_profile)
if [ -f "$DATA/kelvo.ini" ]; then
    echo "Keeping the settings in $DATA/kelvo.ini."
else
    red=$NO_SCHEME
    red_name="no scheme (the daemon offers no performance profile)"
    if offers performance; then
        red=$(scheme performance)
        red_name=performance
    fi
    cat >"$DATA/kelvo.ini" <<EOF
[Profiles]
1\\uuid=$(scheme "$GREEN")
2\\uuid=$(scheme balanced)
3\\uuid=$red
4\\uuid=$red
size=4
EOF
    echo "Levels: Green = $GREEN, Blue = balanced, Orange and Red = $red_name."
fi
if [ "$ROOT_GIVEN" = 1 ]; then echo "Data folder: $DATA"; fi

show_state() {
    echo "  exit status:    $1"
    echo "  active profile: $(active_profile)"
    if [ -f "$DATA/kelvo.ctl" ]; then
        echo "  kelvo.ctl:      \"$(cat "$DATA/kelvo.ctl")\""
    else
        echo "  kelvo.ctl:      (none)"
    fi
}

echo
echo "Before:"
echo "  active profile: $BEFORE"
for switch in /red /green; do
    echo
    echo "kelvo $switch"
    status=0
    "$KELVO" "$switch" || status=$?
    show_state "$status"
done

echo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "kelvo (the windowed program, with the settings above; Ctrl+C ends it)"
    "$KELVO" || true
else
    echo "No display: kelvo without a switch (the windowed program) needs one."
fi
