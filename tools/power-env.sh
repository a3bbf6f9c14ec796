#!/usr/bin/env bash
# A private system bus with a polkit stand-in and the real power-profiles-daemon on its fake
# driver, for tests and for the run command on machines without a power service.
#
#   power-env.sh start STATEDIR [--bus-only]   prints DBUS_SYSTEM_BUS_ADDRESS=... on stdout
#   power-env.sh stop STATEDIR                 ends exactly the processes that start recorded
#
# --bus-only starts the bus alone: a system without any power service.
#
# STATEDIR holds the bus configuration, the socket, the logs and the pid list. The daemon keeps
# its state file in STATEDIR and looks for sysfs below it (UMOCKDEV_DIR), so it never touches the
# machine's CPU settings nor /var/lib/power-profiles-daemon.
set -euo pipefail

PPD=/usr/libexec/power-profiles-daemon
PYTHON=/usr/bin/python3
PPD_NAME=net.hadess.PowerProfiles
PPD_PATH=/net/hadess/PowerProfiles
POLKIT_NAME=org.freedesktop.PolicyKit1
POLKIT_PATH=/org/freedesktop/PolicyKit1/Authority
ALLOWED_ACTIONS=net.hadess.PowerProfiles.switch-profile,net.hadess.PowerProfiles.hold-profile
START_TIMEOUT=${POWER_ENV_TIMEOUT:-20}

die() {
    echo "power-env: $*" >&2
    exit 1
}

usage() {
    echo "usage: $0 start STATEDIR [--bus-only] | stop STATEDIR" >&2
    exit 2
}

# Field 22 of /proc/PID/stat: tells a recorded process from a later one that reuses its pid.
start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo "${20}"
}

# True while the process runs; a zombie counts as ended.
alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

check_tools() {
    local missing=()
    command -v dbus-daemon >/dev/null || missing+=("dbus-daemon (package dbus-daemon)")
    command -v dbus-send >/dev/null || missing+=("dbus-send (package dbus-bin)")
    [ -x "$PPD" ] || missing+=("$PPD (package power-profiles-daemon)")
    if [ ! -x "$PYTHON" ]; then
        missing+=("$PYTHON (package python3)")
    elif ! "$PYTHON" -c 'import dbusmock' 2>/dev/null; then
        missing+=("the dbusmock module of $PYTHON (package python3-dbusmock)")
    fi
    if [ ${#missing[@]} -gt 0 ]; then
        printf 'power-env: missing: %s\n' "${missing[@]}" >&2
        echo "power-env: run tools/install-deps.sh" >&2
        exit 1
    fi
}

write_bus_config() {
    # Permissive on purpose: only the processes of this test run can reach the socket.
    cat >"$STATE/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$STATE/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
  </policy>
</busconfig>
EOF
}

record() {
    local name=$1 pid=$2 started
    started=$(start_time "$pid") || started=0
    echo "$name $pid $started" >>"$STATE/pids"
}

# Ends the recorded processes, newest first, and waits for each a bounded time.
stop_recorded() {
    [ -f "$STATE/pids" ] || return 0
    local lines=() name pid started deadline
    mapfile -t lines <"$STATE/pids"
    for ((i = ${#lines[@]} - 1; i >= 0; i--)); do
        read -r name pid started <<<"${lines[i]}"
        [[ "$pid" =~ ^[0-9]+$ ]] || continue
        # A pid that now names another process is left alone.
        [ "$(start_time "$pid" || true)" = "$started" ] || continue
        kill -TERM "$pid" 2>/dev/null || continue
        deadline=$((SECONDS + 5))
        while alive "$pid" && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
        if alive "$pid"; then
            echo "power-env: $name ($pid) ignored SIGTERM, killing it" >&2
            kill -KILL "$pid" 2>/dev/null || true
        fi
    done
    rm -f "$STATE/pids"
}

show_log() {
    if [ -s "$1" ]; then
        echo "--- last lines of $1:" >&2
        tail -n 20 "$1" >&2
    fi
}

fail_start() {
    echo "power-env: $*" >&2
    show_log "$STATE/bus.log"
    show_log "$STATE/polkit.log"
    show_log "$STATE/ppd.log"
    stop_recorded
    exit 1
}

# Runs the command with short sleeps until it succeeds, the watched process ends, or time is up.
wait_for() {
    local what=$1 pid=$2
    shift 2
    local deadline=$((SECONDS + START_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        alive "$pid" || fail_start "$what ended during start-up"
        [ $SECONDS -lt $deadline ] || fail_start "$what did not answer within ${START_TIMEOUT}s"
        sleep 0.05
    done
}

bus_call() {
    dbus-send --system --print-reply --reply-timeout=2000 "$@"
}

start() {
    check_tools
    mkdir -p "$STATE"
    STATE=$(cd "$STATE" && pwd -P)
    if [ -f "$STATE/pids" ]; then
        die "$STATE already holds a running environment; stop it first"
    fi
    # The socket path must fit into sockaddr_un.
    [ ${#STATE} -le 80 ] || die "state folder path too long for a socket: $STATE"
    trap 'fail_start "interrupted"' INT TERM

    write_bus_config
    rm -f "$STATE/system_bus_socket" "$STATE/address"
    : >"$STATE/address"
    dbus-daemon --config-file="$STATE/bus.conf" --nofork --nopidfile --print-address=3 \
        3>"$STATE/address" </dev/null >"$STATE/bus.log" 2>&1 &
    record dbus-daemon $!
    wait_for dbus-daemon $! test -s "$STATE/address"

    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$STATE/system_bus_socket"
    if [ "$BUS_ONLY" = 1 ]; then
        trap - INT TERM
        echo "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"
        return
    fi

    "$PYTHON" -m dbusmock --system --template polkitd </dev/null >"$STATE/polkit.log" 2>&1 &
    record polkitd-mock $!
    wait_for "the polkit stand-in" $! \
        bus_call --dest=$POLKIT_NAME $POLKIT_PATH org.freedesktop.DBus.Mock.SetAllowed \
        "array:string:$ALLOWED_ACTIONS"

    mkdir -p "$STATE/umockdev"
    POWER_PROFILE_DAEMON_FAKE_DRIVER=1 UMOCKDEV_DIR="$STATE/umockdev" \
        "$PPD" --verbose </dev/null >"$STATE/ppd.log" 2>&1 &
    record power-profiles-daemon $!
    wait_for power-profiles-daemon $! \
        bus_call --dest=$PPD_NAME $PPD_PATH org.freedesktop.DBus.Properties.Get \
        string:$PPD_NAME string:ActiveProfile

    trap - INT TERM
    echo "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"
}

stop() {
    [ -d "$STATE" ] || die "no such state folder: $STATE"
    STATE=$(cd "$STATE" && pwd -P)
    stop_recorded
    rm -rf "$STATE/umockdev"
    rm -f "$STATE/bus.conf" "$STATE/address" "$STATE/system_bus_socket" \
        "$STATE/bus.log" "$STATE/polkit.log" "$STATE/ppd.log"
}

[ $# -ge 2 ] || usage
STATE=$2
BUS_ONLY=0
case "$1 $#" in
"start 2") start ;;
"start 3")
    [ "$3" = --bus-only ] || usage
    BUS_ONLY=1
    start
    ;;
"stop 2") stop ;;
*) usage ;;
esac
