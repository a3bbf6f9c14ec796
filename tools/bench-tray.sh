#!/usr/bin/env bash
# The tray program at rest: kelvo with Refresh 10 hidden in the notification area of an Xvfb
# display (openbox, trayer), switching a private power-profiles-daemon, with at least 1,000
# processes running (sleeping copies of sleep make up the number). Measures its resident memory
# and the processor time it uses over a minute. The resident memory is set beside that of a
# minimal one-window Qt 6 Widgets program (tools/benchwindow) shown on the same display
# afterwards.
#
#   bench-tray.sh [KELVO_BINARY]    default: build/app/kelvo
#
# Goals: VmRSS at most 32 MiB, processor time at most 0.02 % of the minute.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD
KELVO=$(realpath "${1:-build/app/kelvo}")
SECONDS_MEASURED=${BENCH_SECONDS:-60}
# At rest: after kelvo's first two checks, which read every process (the second for an exec
# right after the first), at 10 and 20 seconds.
SETTLE=${BENCH_SETTLE:-25}
PROCESSES=${BENCH_PROCESSES:-1000}
RSS_GOAL_KIB=$((32 * 1024))
CPU_GOAL=0.02

[ -x "$KELVO" ] || { echo "bench: no kelvo at $KELVO; run tools/build.sh first" >&2; exit 1; }
for tool in Xvfb openbox trayer xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (tools/install-deps.sh --test)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-tray.XXXXXX")
. "$TOP/tools/bench-desktop.sh"

# A glob, not find: processes that end while /proc is read are no error.
count_processes() {
    local all=(/proc/[0-9]*)
    echo "${#all[@]}"
}
# Before anything else starts, so that cleanup ends them by process id like the rest.
cp "$(readlink -f "$(command -v sleep)")" "$WORK/kelvo-tray-sleep"
running=$(count_processes)
# A few more, since processes of the machine may end meanwhile.
needed=$((PROCESSES - running + 20))
for ((i = 0; i < needed; i++)); do
    "$WORK/kelvo-tray-sleep" 3600 &
    pids+=($!)
done

start_desktop
{
    cat <<'INI'
[GUI]
Icons=yes
Style=Default

[General]
Refresh=10

[Profiles]
1\uuid={68e9bd26-284b-52b8-9c2a-2be08773c47e}
2\uuid={f2875d9e-50dc-55a1-a584-ed0ff7276422}
3\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
4\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
size=4

[Applications]
INI
    # A list of the usual length, none of it running.
    for i in $(seq 1 20); do
        echo "$i\\name=application$i.exe"
        echo "$i\\mode=$((1 + i % 3))"
        echo "$i\\always=$([ $((i % 2)) = 0 ] && echo true || echo false)"
    done
    echo "size=20"
} >"$DATA/kelvo.ini"

"$KELVO" >"$WORK/kelvo.log" 2>&1 &
KPID=$!
pids+=("$KPID")
hidden() { [ "$(xwininfo -name Kelvaro 2>/dev/null | sed -n 's/.*Map State: //p')" = IsUnMapped ]; }
within 100 hidden || die "kelvo's window did not go to the notification area"
echo "kelvo ($KPID) runs in the notification area; settling for ${SETTLE}s."
sleep "$SETTLE"

# utime + stime (fields 14 and 15 of /proc/PID/stat, all threads) in clock ticks.
ticks() {
    local stat
    stat=$(cat "/proc/$1/stat") || die "kelvo ended"
    stat=${stat##*) }
    # shellcheck disable=SC2086
    set -- $stat
    echo $((${12} + ${13}))
}
# Time on the processor of all threads in nanoseconds, finer than the ticks.
run_ns() {
    local total=0 ns _
    for f in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$f" || continue
        total=$((total + ns))
    done
    echo "$total"
}
rss_kib() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$1/status"; }

echo "Processes running: $(count_processes)"
ticks_before=$(ticks "$KPID")
ns_before=$(run_ns "$KPID")
start=$EPOCHREALTIME
sleep "$SECONDS_MEASURED"
ticks_after=$(ticks "$KPID")
ns_after=$(run_ns "$KPID")
end=$EPOCHREALTIME
rss=$(rss_kib "$KPID")
hwm=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$KPID/status")
hidden || die "kelvo's window is no longer hidden"

# The reference, measured the same way once kelvo's minute is over, so it does not disturb it.
cmake --build build --target kelvaro_refwindow >/dev/null
"$TOP/build/tools/benchwindow/kelvaro_refwindow" >"$WORK/reference.log" 2>&1 &
RPID=$!
pids+=("$RPID")
reference_shown() { [ "$(xwininfo -name Reference 2>/dev/null | sed -n 's/.*Map State: //p')" = IsViewable ]; }
within 100 reference_shown || die "the reference window did not appear"
sleep "$SETTLE"
reference_rss=$(rss_kib "$RPID")

/usr/bin/python3 - "$ticks_before" "$ticks_after" "$ns_before" "$ns_after" "$start" "$end" \
    "$(getconf CLK_TCK)" "$rss" "$hwm" "$RSS_GOAL_KIB" "$CPU_GOAL" "$reference_rss" <<'PY'
import sys
tb, ta, nb, na = map(int, sys.argv[1:5])
start, end = float(sys.argv[5]), float(sys.argv[6])
hz, rss, hwm, rss_goal = int(sys.argv[7]), int(sys.argv[8]), int(sys.argv[9]), int(sys.argv[10])
cpu_goal = float(sys.argv[11])
reference_rss = int(sys.argv[12])
wall = end - start
cpu_ticks = (ta - tb) / hz
cpu_ns = (na - nb) / 1e9
percent = 100 * cpu_ticks / wall
print()
print(f"measured over {wall:.1f} s")
print(f"VmRSS kelvo {rss / 1024:.1f} MiB (peak {hwm / 1024:.1f} MiB) vs reference "
      f"{reference_rss / 1024:.1f} MiB, goal at most {rss_goal / 1024:.0f} MiB: "
      f"{'met' if rss <= rss_goal else 'NOT met'}")
print(f"CPU (utime+stime) {cpu_ticks * 1000:.0f} ms = {percent:.4f} % "
      f"(scheduler: {cpu_ns * 1000:.2f} ms = {100 * cpu_ns / wall:.4f} %), goal at most {cpu_goal} %: "
      f"{'met' if percent <= cpu_goal else 'NOT met'}")
PY
