#!/usr/bin/env bash
# Exit to process end: kelvo on Xvfb with openbox and a notification area (trayer), switching a
# private power-profiles-daemon, is asked to exit from its main window (Alt+X, then Yes); each run
# is timed from the key that answers Yes until the process has ended, which includes restoring
# the scheme and saving the settings.
#
#   bench-exit.sh [KELVO_BINARY]    default: build/app/kelvo; BENCH_RUNS runs (default 10)
#
# Goal: median under 300 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD
KELVO=$(realpath "${1:-build/app/kelvo}")
RUNS=${BENCH_RUNS:-10}
GOAL_MS=300

[ -x "$KELVO" ] || { echo "bench: no kelvo at $KELVO; run tools/build.sh first" >&2; exit 1; }
for tool in Xvfb openbox trayer xwininfo xprop xdotool; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (tools/install-deps.sh --test)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-exit.XXXXXX")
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

window_shown() { xdotool search --onlyvisible --name '^Kelvaro$' >/dev/null 2>&1; }
question_shown() { [ "$(xdotool search --onlyvisible --name '^Kelvaro$' 2>/dev/null | wc -l)" -ge 2 ]; }
: >"$WORK/exit.ms"
for _ in $(seq "$RUNS"); do
    "$KELVO" >>"$WORK/kelvo.log" 2>&1 &
    kelvo=$!
    pids+=("$kelvo")
    # With an empty application list the window shows at once.
    within 100 window_shown || die "the main window did not show"
    activate() {
        xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Kelvaro$' | head -n 1)" \
            >/dev/null 2>&1
    }
    within 50 activate || die "the main window could not be activated"
    xdotool key alt+x
    within 100 question_shown || die "the exit question did not show"
    start=$(date +%s%N)
    xdotool key Return
    wait "$kelvo" || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000)) >>"$WORK/exit.ms"
done

/usr/bin/python3 - "$WORK/exit.ms" "$GOAL_MS" "$(uptime)" <<'PY'
import statistics, sys
runs = [float(x) for x in open(sys.argv[1]).read().split()]
goal = float(sys.argv[2])
median = statistics.median(runs)
print(f"exit to process end: median {median:.0f} ms (min {min(runs):.0f}, max {max(runs):.0f}, "
      f"{len(runs)} runs), goal under {goal:.0f} ms: {'met' if median < goal else 'NOT met'}")
print(f"load:{sys.argv[3].split('load average:')[-1]}")
PY
