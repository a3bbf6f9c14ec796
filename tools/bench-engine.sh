#!/usr/bin/env bash
# Times one engine check (the /proc snapshot and the choice among 255 listed applications) with
# at least 1,000 processes running, against `ps -e -o comm=` listing the same processes.
#
#   bench-engine.sh [BUILD_DIR]    default: build
#
# Goal: the check's median at most 0.5 times that of ps.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
BENCH=$BUILD/tools/benchengine/kelvo_benchengine
PROCESSES=${BENCH_PROCESSES:-1000}
RUNS=${BENCH_RUNS:-50}
GOAL=0.5
APP=kelvo-bench-sleep

[ -x "$BENCH" ] || {
    echo "bench: no $BENCH; install libbenchmark-dev (tools/install-deps.sh) and build" >&2
    exit 1
}
command -v hyperfine >/dev/null || { echo "bench: hyperfine is missing (tools/install-deps.sh)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-bench.XXXXXX")
pids=()
cleanup() {
    local pid
    # By process id only: each of them is a child of this script.
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The listed application that runs is a copy of sleep under a name of its own.
cp "$(readlink -f "$(command -v sleep)")" "$WORK/$APP"
# A glob, not find: processes that end while /proc is read are no error.
count_processes() {
    local all=(/proc/[0-9]*)
    echo "${#all[@]}"
}
running=$(count_processes)
# A few more, since processes of the machine may end meanwhile.
needed=$((PROCESSES - running + 20))
[ "$needed" -lt 1 ] && needed=1
echo "Starting $needed copies of sleep ($running processes run already)."
for ((i = 0; i < needed; i++)); do
    "$WORK/$APP" 3600 &
    pids+=($!)
done
total=$(count_processes)
echo "Processes now: $total"

KELVO_BENCH_APP=$APP "$BENCH" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true \
    --benchmark_out="$WORK/check.json" --benchmark_out_format=json >&2
hyperfine --shell=none --warmup 5 --runs "$RUNS" --export-json "$WORK/ps.json" \
    --command-name "ps -e -o comm=" "ps -e -o comm=" >&2

/usr/bin/python3 - "$WORK/check.json" "$WORK/ps.json" "$GOAL" "$total" <<'PY'
import json, sys
check = json.load(open(sys.argv[1]))
ps = json.load(open(sys.argv[2]))["results"][0]
goal = float(sys.argv[3])
def median(name):
    for b in check["benchmarks"]:
        if b["run_name"].split("/")[0] == name and b.get("aggregate_name") == "median":
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
            return b["real_time"] * scale, b["cpu_time"] * scale, b
    raise SystemExit(f"bench: no median for {name}")
check_s, check_cpu, row = median("check")
snapshot_s, snapshot_cpu, _ = median("snapshotOnly")
first_s, first_cpu, _ = median("checkFirst")
ps_s = ps["median"]
ps_cpu = ps["user"] + ps["system"]
ratio = check_s / ps_s
first_ratio = first_s / ps_s
print()
print(f"processes running: {sys.argv[4]}; names in the snapshot: {int(row['names'])}")
print("                                    median wall    CPU")
print(f"check (snapshot + choice)          {check_s * 1000:9.3f} ms {check_cpu * 1000:9.3f} ms")
print(f"  the snapshot alone               {snapshot_s * 1000:9.3f} ms {snapshot_cpu * 1000:9.3f} ms")
print(f"first check (every process new)    {first_s * 1000:9.3f} ms {first_cpu * 1000:9.3f} ms")
print(f"ps -e -o comm= (CPU: mean)         {ps_s * 1000:9.3f} ms {ps_cpu * 1000:9.3f} ms")
print(f"ratio of the medians: {ratio:.3f} (goal at most {goal}): "
      f"{'met' if ratio <= goal else 'NOT met'}; first check against ps: {first_ratio:.3f}")
PY
