#!/usr/bin/env bash
# Start to window mapped: kelvo's main window against a minimal one-window Qt 6 Widgets program
# (tools/benchwindow), on the same Xvfb display with openbox and a notification area (trayer),
# kelvo switching a private power-profiles-daemon. Each run is timed by kelvaro_mapwait from the
# exec until the window is viewable; the runs of the two programs alternate, and the medians
# are compared.
#
#   bench-start.sh [KELVO_BINARY]    default: build/app/kelvo; BENCH_RUNS runs each (default 30)
#
# kelvo starts with its schemes set and an empty application list, the start that shows the
# window at once. Goal: kelvo's median at most 1.3 times the reference's.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD
KELVO=$(realpath "${1:-build/app/kelvo}")
RUNS=${BENCH_RUNS:-30}
WARMUP=${BENCH_WARMUP:-3}
RATIO_GOAL=1.3

[ -x "$KELVO" ] || { echo "bench: no kelvo at $KELVO; run tools/build.sh first" >&2; exit 1; }
for tool in Xvfb openbox trayer xwininfo xprop; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (tools/install-deps.sh --test)" >&2; exit 1; }
done
cmake --build build --target kelvaro_refwindow kelvaro_mapwait >/dev/null
REFERENCE=$TOP/build/tools/benchwindow/kelvaro_refwindow
MAPWAIT=$TOP/build/tools/benchwindow/kelvaro_mapwait

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-start.XXXXXX")
. "$TOP/tools/bench-desktop.sh"

start_desktop
cat >"$DATA/kelvo.ini" <<'INI'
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
size=0
INI

# One timed start; prints the milliseconds.
kelvo_run() { "$MAPWAIT" Kelvaro 20000 "$KELVO" 2>>"$WORK/kelvo.log" || die "kelvo's window did not appear"; }
reference_run() { "$MAPWAIT" Reference 20000 "$REFERENCE" 2>>"$WORK/reference.log" || die "the reference window did not appear"; }

for _ in $(seq "$WARMUP"); do kelvo_run >/dev/null; reference_run >/dev/null; done
: >"$WORK/kelvo.ms"
: >"$WORK/reference.ms"
for i in $(seq "$RUNS"); do
    # Alternating order, so neither program always runs right after the other.
    if [ $((i % 2)) = 1 ]; then
        kelvo_run >>"$WORK/kelvo.ms"
        reference_run >>"$WORK/reference.ms"
    else
        reference_run >>"$WORK/reference.ms"
        kelvo_run >>"$WORK/kelvo.ms"
    fi
done

/usr/bin/python3 - "$WORK/kelvo.ms" "$WORK/reference.ms" "$RATIO_GOAL" "$(uptime)" <<'PY'
import statistics, sys
kelvo = [float(x) for x in open(sys.argv[1]).read().split()]
ref = [float(x) for x in open(sys.argv[2]).read().split()]
goal = float(sys.argv[3])
def describe(name, runs):
    q = statistics.quantiles(runs, n=4)
    return (f"{name:9} median {statistics.median(runs):6.1f} ms  (quartiles {q[0]:.1f} to {q[2]:.1f}, "
            f"min {min(runs):.1f}, {len(runs)} runs)")
print()
print(describe("kelvo", kelvo))
print(describe("reference", ref))
ratio = statistics.median(kelvo) / statistics.median(ref)
print(f"start to window mapped: kelvo {ratio:.2f}x the reference, goal at most {goal}x: "
      f"{'met' if ratio <= goal else 'NOT met'}")
# The fastest runs are the least disturbed by other load on the machine.
print(f"fastest runs: kelvo {min(kelvo) / min(ref):.2f}x the reference")
print(f"load:{sys.argv[4].split('load average:')[-1]}")
PY
