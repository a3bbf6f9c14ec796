# Sourced by the desktop benchmarks once TOP (the checkout) and WORK (their temporary folder) are
# set: the processes they start, ended by process id at exit, and start_desktop, which starts
# Xvfb with openbox and trayer (tools/desktop-lib.sh), a private power daemon, and sets the
# environment and data folder (DATA) of the kelvo it measures.
# shellcheck source=tools/desktop-lib.sh
. "$TOP/tools/desktop-lib.sh"
TOOL_NAME=bench
LOG_FOLDERS=("$WORK" "$WORK/desktop")
pids=()
ENV_STARTED=0
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    desktop_stop "$WORK/desktop"
    [ "$ENV_STARTED" = 1 ] && { bash "$TOP/tools/power-env.sh" stop "$WORK/bus" || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_desktop() {
    desktop_start "$WORK/desktop" || die "no desktop"

    mkdir "$WORK/bus"
    ENV_STARTED=1
    line=$(bash "$TOP/tools/power-env.sh" start "$WORK/bus")
    export "${line?}"

    export KELVARO_ROOT=$WORK/root XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=xcb
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    DATA="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
    mkdir -p "$DATA"
}
