# Sourced by the end-to-end scripts that run the built kelvo against power-profiles-daemon on a
# private system bus: a work folder removed at exit with every process started into $pids, the
# daemon's profile read and set (within, fail and alive come from tools/desktop-lib.sh). Needs
# $power_env set and takes the work folder's name prefix as its argument.
SERVICE=net.hadess.PowerProfiles
OBJECT=/net/hadess/PowerProfiles

work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
# shellcheck source=tools/desktop-lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/desktop-lib.sh"
LOG_FOLDERS=("$work" "$work/bus")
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

property() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest=$SERVICE $OBJECT \
        org.freedesktop.DBus.Properties.Get string:$SERVICE "string:$1" 2>/dev/null
}
active_profile() { property ActiveProfile | sed -n 's/.*variant *string "\(.*\)"/\1/p'; }
set_profile() {
    dbus-send --system --print-reply --reply-timeout=2000 --dest=$SERVICE $OBJECT \
        org.freedesktop.DBus.Properties.Set string:$SERVICE string:ActiveProfile \
        "variant:string:$1" >/dev/null
}
is_profile() { [ "$(active_profile)" = "$1" ]; }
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

# The private bus with the daemon, and kelvo's root, runtime and data folders below $work.
start_power_env() {
    local line
    mkdir "$work/bus"
    env_started=1
    line=$(bash "$power_env" start "$work/bus") || fail "tools/power-env.sh did not start"
    export "${line?}"
    export KELVARO_ROOT=$work/root XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    data="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
    mkdir -p "$data"
}
