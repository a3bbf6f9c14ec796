#!/usr/bin/env bash
# Times `kelvo /red` end to end against `powerprofilesctl set performance` on one private
# power-profiles-daemon, each run starting from "balanced" so that both really switch.
#
#   bench-switch.sh [KELVO_BINARY]    default: build/app/kelvo
#
# Goal: the median of kelvo at most 0.3 times that of powerprofilesctl.
set -euo pipefail
cd "$(dirname "$0")/.."
TOP=$PWD
KELVO=$(realpath "${1:-build/app/kelvo}")
RUNS=${BENCH_RUNS:-40}
GOAL=0.3

[ -x "$KELVO" ] || { echo "bench: no kelvo at $KELVO; run tools/build.sh first" >&2; exit 1; }
for tool in hyperfine powerprofilesctl dbus-send; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (tools/install-deps.sh --test)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-bench.XXXXXX")
ENV_STARTED=0
cleanup() {
    [ "$ENV_STARTED" = 1 ] && { bash "$TOP/tools/power-env.sh" stop "$WORK/bus" || true; }
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir "$WORK/bus"
ENV_STARTED=1
line=$(bash "$TOP/tools/power-env.sh" start "$WORK/bus")
export "${line?}"

export KELVARO_ROOT=$WORK/root
DATA="$KELVARO_ROOT/var/lib/Ostrafen Engineering/kelvo"
mkdir -p "$DATA"
# Green power-saver, Blue balanced, Orange and Red performance.
cat >"$DATA/kelvo.ini" <<'EOF'
[Profiles]
1\uuid={68e9bd26-284b-52b8-9c2a-2be08773c47e}
2\uuid={f2875d9e-50dc-55a1-a584-ed0ff7276422}
3\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
4\uuid={edaf1955-3ab4-5541-ac84-89913dd4d4ce}
size=4
EOF

RESET="dbus-send --system --print-reply --dest=net.hadess.PowerProfiles /net/hadess/PowerProfiles \
org.freedesktop.DBus.Properties.Set string:net.hadess.PowerProfiles string:ActiveProfile \
variant:string:balanced"

# A switch that did not reach the daemon would make the figures meaningless.
$RESET >/dev/null
"$KELVO" /red
[ "$(powerprofilesctl get)" = performance ] || { echo "bench: kelvo /red did not switch" >&2; exit 1; }

hyperfine --shell=none --warmup 5 --runs "$RUNS" --prepare "$RESET" \
    --export-json "$WORK/result.json" \
    --command-name "kelvo /red" "$KELVO /red" \
    --command-name "powerprofilesctl set performance" "powerprofilesctl set performance"

/usr/bin/python3 - "$WORK/result.json" "$GOAL" <<'EOF'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
goal = float(sys.argv[2])
kelvo, ctl = results
ratio = kelvo["median"] / ctl["median"]
cpu = lambda r: (r["user"] + r["system"]) * 1000
print()
print("                                   median wall   mean CPU (user+system)")
for name, r in (("kelvo /red", kelvo), ("powerprofilesctl set performance", ctl)):
    print(f"{name:34} {r['median'] * 1000:8.2f} ms   {cpu(r):8.2f} ms")
print(f"ratio of the medians: {ratio:.3f} (goal at most {goal}): "
      f"{'met' if ratio <= goal else 'NOT met'}")
EOF
