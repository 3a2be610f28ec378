#!/usr/bin/env bash
# Builds the fuzz targets of the two file readers with clang into build-fuzz/
# and runs each for the given number of seconds (60 unless told). Fails on
# any crash, leak or sanitizer report; the input that caused it is kept in
# build-fuzz/findings/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
dir=$top/build-fuzz
bash "$top/scripts/deps.sh"
CXX=clang++ cmake -S "$top" -B "$dir" -G Ninja -DMORVALE_FUZZ=ON -DMORVALE_BENCH=OFF >/dev/null
cmake --build "$dir" -j8 --target fuzz_network_file fuzz_data_file
mkdir -p "$dir/findings"
declare -A max_len=([network_file]=16384 [data_file]=8192)
for target in network_file data_file; do
    corpus=$dir/corpus/$target  # grows across runs; the seeds in fuzz/corpus stay as they are
    mkdir -p "$corpus"
    echo "fuzz_$target for $seconds s" >&2
    "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$target-" "$corpus" "$top/fuzz/corpus/$target"
done
