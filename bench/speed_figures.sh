#!/usr/bin/env bash
# The speed figures, each beside its target, in one run: a small build's
# whole process and --version, the cores a build takes by default, the peak
# memory of one wide layer (in the library, and the whole process with its
# listing written), the mid-sized builds on one thread beside their
# arithmetic floor, and the reading of the large file on 4 threads and of
# its two formats on one core. Timings on a shared machine: run it more than once.
# Usage: speed_figures.sh [BUILD_FOLDER [SAVE_FOLDER]]
# SAVE_FOLDER is where the small build saves its network (a temporary folder
# by default): a durable save waits for its disk, so the disk is part of the figure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
save=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[ -n "$save" ] || save=$scratch
morvale=$build/morvale
timer=$build/bench/morvale_process_timer
runs=50

echo "cores: $(nproc --all) in the machine, $(nproc) this process may use; load average $(cut -d' ' -f1-3 /proc/loadavg)"

cp "$top/examples/trees.dat" "$save/trees.dat"
read -r wall cpu _ < <(cd "$save" && "$timer" "$runs" "$morvale" build trees.dat --max-layers 1 -o t.nwk)
rm -f "$save/trees.dat" "$save/t.nwk"
echo "small build (morvale build trees.dat --max-layers 1 -o t.nwk), whole process, median of $runs:" \
     "$wall ms wall, $cpu ms CPU; target: at most 2.5 ms wall"
read -r wall cpu _ < <("$timer" "$runs" "$morvale" --version)
read -r _ empty _ < <("$timer" "$runs" /bin/true)
echo "morvale --version, median of $runs: $cpu ms CPU (an empty process: $empty ms); target: under 1 ms CPU"

# 300 observations of 3,000 X variables: 4.5 million candidates, each a line of the listing.
python3 - "$scratch/wide.dat" <<'PYTHON'
import random
import sys
random.seed(3)
with open(sys.argv[1], "w") as out:
    for _ in range(300):
        x = [random.uniform(0.5, 3.0) for _ in range(3000)]
        out.write(" ".join(f"{v:.4f}" for v in [1 + x[0] * x[1] - x[2] + 0.01 * random.random()] + x) + "\n")
PYTHON
read -r wall _ peak < <("$timer" 1 "$morvale" build "$scratch/wide.dat" --max-layers 1 -q -o "$scratch/wide.json" \
    --listing "$scratch/wide.lst")
echo "one layer of 300 x 3000 with --listing ($(($(stat -c %s "$scratch/wide.lst") / 1000000)) MB of listing)," \
     "whole process: peak $peak MB, $wall ms; target: well under 1000 MB"
rm -f "$scratch/wide.dat" "$scratch/wide.json" "$scratch/wide.lst"

bench() { "$build/bench/morvale_bench" --benchmark_format=json --benchmark_out="$scratch/$1.json" "${@:2}" >/dev/null 2>&1; }
taskset -c 0-2 "$build/bench/morvale_bench" --benchmark_filter='WideLayerMemory/variables:1000/' \
    --benchmark_format=json 2>/dev/null >"$scratch/narrowed.json"
bench wide --benchmark_filter='WideLayerMemory'
bench mid --benchmark_filter='MidSizedBuild' --benchmark_repetitions=5
bench read --benchmark_filter='ReadLargeFile/[01]/4/|OneCore' --benchmark_repetitions=3
python3 - "$scratch" <<'PYTHON'
import json
import statistics
import sys

def runs(name):
    found = {}
    for run in json.load(open(f"{sys.argv[1]}/{name}.json"))["benchmarks"]:
        if run.get("run_type") == "iteration":
            found.setdefault(run["run_name"], []).append(run)
    return found

narrowed = next(iter(runs("narrowed").values()))[0]["threads"]
print(f"default threads under taskset -c 0-2: {narrowed:.0f}; target: 3, the CPUs of the mask")
for name, repeats in runs("read").items():
    if "OneCore" in name:
        ratios = sorted(run["ratio"] for run in repeats)
        print(f"the 100,000 x 100 file on one core, the program's format against CSV, {len(repeats)} runs:"
              f" {', '.join(f'{r:.3f}' for r in ratios)} times CSV's speed; target: at least 1")
    else:
        rate = statistics.median(run["bytes_per_second"] for run in repeats) / 1e6
        form = "the program's format" if "/0/" in name else "CSV"
        print(f"the 100,000 x 100 file, {form} on 4 threads, median of {len(repeats)}: {rate:,.0f} MB/s;"
              f" target: at least {repeats[0]['target_MB/s']:,.0f} MB/s")
for name, repeats in {**runs("wide"), **runs("mid")}.items():
    if "WideLayerMemory" in name:
        peak = max(run["peak_MB"] for run in repeats)
        time = statistics.median(run["real_time"] for run in repeats)
        print(f"one layer of 300 x {name.split(':')[1].split('/')[0]} ({repeats[0]['pairs']:,.0f} pairs):"
              f" peak {peak:.0f} MB, {time:.0f} ms; target: under {repeats[0]['target_MB']:.0f} MB")
    else:
        time = statistics.median(run["real_time"] for run in repeats)
        floor, target = repeats[0]["floor_ms"], repeats[0]["target_ms"]
        print(f"{name.split('_')[-1]} on one thread, median of {len(repeats)}: {time:.2f} ms, floor {floor:.2f} ms,"
              f" {time / floor:.2f} x the floor; target: at most {target:.2f} ms (1.5 x the floor)")
PYTHON
