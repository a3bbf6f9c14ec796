#!/usr/bin/env bash
# Builds kelvo and shows its switches at work: /red, then /green, with the power profile and
# the control file after each; then starts the windowed program. Without a display it runs kelvo
# offscreen instead and shows its checks at work: a listed demo program starts and stops, and the
# active profile follows. Uses the machine's power-profiles-daemon when the system bus has one,
# else a private bus with the daemon on its fake driver (tools/power-env.sh).
# The data folder lies below $KELVARO_ROOT, a temporary folder unless that is set.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD

bash tools/build.sh
KELVO=$TOP/build/app/kelvo
[ -x "$KELVO" ] || { echo "run: $KELVO was not built" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-run.XXXXXX")
ENV_STARTED=0
PIDS=()
cleanup() {
    local pid
    # What this script started, by process id, before the bus it may use goes.
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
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

# The profile the demo's Red level rises to: performance, else one that differs from Green's.
demo_red_profile() {
    if [ "$GREEN" != performance ] && offers performance; then
        echo performance
    elif [ "$GREEN" != balanced ] && offers balanced; then
        echo balanced
    else
        echo power-saver
    fi
}

# Polls the active profile for up to $2 seconds; prints how many seconds it took.
await_profile() {
    local tries=$(($2 * 5)) started=$SECONDS
    while [ "$tries" -gt 0 ]; do
        if [ "$(active_profile)" = "$1" ]; then
            echo "$((SECONDS - started))"
            return 0
        fi
        sleep 0.2
        tries=$((tries - 1))
    done
    return 1
}

# Takes a process that was waited for off the list, so its id is never signalled again.
forget() {
    local pid kept=()
    for pid in "${PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    PIDS=("${kept[@]}")
}

# True while the process runs; one that ended and was not waited for counts as ended.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

# kelvo without a display: offscreen, in a data folder of its own (the settings above stay as
# they are) with one listed program, a copy of sleep named kelvo-demo, on Red in always mode,
# checked every 10 seconds.
run_offscreen() {
    local root=$WORK/demo-root app=kelvo-demo red data waited kelvo_pid app_pid status
    red=$(demo_red_profile)
    data="$root/var/lib/Ostrafen Engineering/kelvo"
    mkdir -p "$data"
    mkdir -m 0700 "$WORK/run"
    cat >"$data/kelvo.ini" <<EOF
[General]
Refresh=10

[Profiles]
1\\uuid=$(scheme "$GREEN")
2\\uuid=$(scheme balanced)
3\\uuid=$(scheme "$red")
4\\uuid=$(scheme "$red")
size=4

[Applications]
1\\name=$app
1\\mode=3
1\\always=true
size=1
EOF
    cp "$(readlink -f "$(command -v sleep)")" "$WORK/$app"
    echo "No display: kelvo runs offscreen and checks the running programs every 10 seconds."
    echo "Listed: $app on Red ($red) in always mode; Green is $GREEN."

    KELVARO_ROOT=$root XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=offscreen \
        "$KELVO" >"$WORK/kelvo.log" 2>&1 &
    kelvo_pid=$!
    PIDS+=("$kelvo_pid")
    if ! waited=$(await_profile "$GREEN" 15) || ! alive "$kelvo_pid"; then
        echo "run: kelvo did not start (active profile: $(active_profile))" >&2
        cat "$WORK/kelvo.log" >&2
        exit 1
    fi
    echo "  kelvo started (pid $kelvo_pid): active profile $(active_profile)"

    "$WORK/$app" 3600 &
    app_pid=$!
    PIDS+=("$app_pid")
    echo "  $app started (pid $app_pid)"
    if waited=$(await_profile "$red" 15); then
        echo "  $waited s later: active profile $(active_profile)"
    else
        echo "  15 s later the active profile is still $(active_profile)" >&2
    fi

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    forget "$app_pid"
    echo "  $app stopped"
    if waited=$(await_profile "$GREEN" 15); then
        echo "  $waited s later: active profile $(active_profile)"
    else
        echo "  15 s later the active profile is still $(active_profile)" >&2
    fi

    kill -TERM "$kelvo_pid"
    status=0
    wait "$kelvo_pid" || status=$?
    forget "$kelvo_pid"
    echo "  kelvo ended on SIGTERM with status $status: active profile $(active_profile)"
}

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
    run_offscreen
fi
