# Sourced by the desktop benchmarks once TOP (the checkout) and WORK (their temporary folder) are
# set: the processes they start, ended by process id at exit, and start_desktop, which starts
# Xvfb with openbox and trayer, a private power daemon, and sets the environment and data folder
# (DATA) of the kelvo it measures.
pids=()
ENV_STARTED=0
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    [ "$ENV_STARTED" = 1 ] && { bash "$TOP/tools/power-env.sh" stop "$WORK/bus" || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
die() {
    echo "bench: $*" >&2
    for log in "$WORK"/*.log; do [ -f "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
    exit 1
}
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

start_desktop() {
    exec 3>"$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    within 100 test -s "$WORK/display" || die "Xvfb did not start"
    export DISPLAY=:$(head -n 1 "$WORK/display")
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    pids+=($!)
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep window >/dev/null; }
    within 100 wm_ready || die "openbox did not start"
    tray_ready() { xwininfo -root -tree | grep panel >/dev/null; }
    start_tray() {
        trayer --edge bottom --align right --widthtype pixel --width 100 --height 24 \
            >>"$WORK/trayer.log" 2>&1 &
        pids+=($!)
    }
    start_tray
    if ! within 50 tray_ready; then
        start_tray
        within 100 tray_ready || die "no notification area"
    fi

    mkdir "$WORK/bus"
    ENV_STARTED=1
    line=$(bash "$TOP/tools/power-env.sh" start "$WORK/bus")
    export "${line?}"

    export KELVARO_ROOT=$WORK/root XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=xcb
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    DATA="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
    mkdir -p "$DATA"
}
