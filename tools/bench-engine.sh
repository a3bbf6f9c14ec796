#!/usr/bin/env bash
# Times one engine check (the /proc snapshot and the choice among 255 listed applications) with
# at least 100, 1,000 and 5,000 processes running, against the floor of a plain C loop that
# lists /proc and reads every process's exe link, measured in the same run. The benchmark
# program starts the sleeping processes that make up the numbers itself and ends them.
#
#   bench-engine.sh [BUILD_DIR]    default: build
#
# Goal: at each number of processes, the check's median at most 0.3 times the C loop's.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
BENCH=$BUILD/tools/benchengine/kelvo_benchengine
REPETITIONS=${BENCH_REPETITIONS:-10}
GOAL=0.3

[ -x "$BENCH" ] || {
    echo "bench: no $BENCH; install libbenchmark-dev (tools/install-deps.sh --test) and build" >&2
    exit 1
}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM

echo "load before: $(uptime)"
"$BENCH" --benchmark_repetitions="$REPETITIONS" --benchmark_report_aggregates_only=true \
    --benchmark_out="$WORK/check.json" --benchmark_out_format=json >&2
echo "load after: $(uptime)"

/usr/bin/python3 - "$WORK/check.json" "$GOAL" <<'PY'
import json, sys
rows = json.load(open(sys.argv[1]))["benchmarks"]
goal = float(sys.argv[2])
def median(name, count):
    for b in rows:
        if b["run_name"].split("/")[:2] == [name, str(count)] and b.get("aggregate_name") == "median":
            scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
            return b["real_time"] * scale, b["cpu_time"] * scale, b
    raise SystemExit(f"bench: no median for {name}/{count}")
counts = sorted({int(b["run_name"].split("/")[1]) for b in rows})
met = True
for count in counts:
    floor_s, floor_cpu, floor = median("cLoop", count)
    check_s, check_cpu, check = median("check", count)
    snapshot_s, snapshot_cpu, _ = median("snapshotOnly", count)
    first_s, first_cpu, _ = median("checkFirst", count)
    ratio = check_s / floor_s
    met = met and ratio <= goal
    print()
    print(f"at least {count} processes: {int(floor['processes'])} listed in /proc; "
          f"names in the snapshot: {int(check['names'])}")
    print("                                    median wall    CPU")
    print(f"check (snapshot + choice)          {check_s * 1000:9.3f} ms {check_cpu * 1000:9.3f} ms")
    print(f"  the snapshot alone               {snapshot_s * 1000:9.3f} ms {snapshot_cpu * 1000:9.3f} ms")
    print(f"first check (every process new)    {first_s * 1000:9.3f} ms {first_cpu * 1000:9.3f} ms")
    print(f"C loop: readlinkat of every exe    {floor_s * 1000:9.3f} ms {floor_cpu * 1000:9.3f} ms")
    print(f"ratio of the medians: {ratio:.3f} (goal at most {goal}): "
          f"{'met' if ratio <= goal else 'NOT met'}; first check against the loop: "
          f"{first_s / floor_s:.3f}")
print()
print("goal met at every number of processes" if met else "goal NOT met at every number of processes")
PY
