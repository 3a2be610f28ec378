#!/usr/bin/env bash
# Builds the fuzz targets of every parser with clang into build-fuzz/ and runs
# each for the given number of seconds (60 unless told), or only the targets
# named after it. Fails on any crash, leak, sanitizer report or input that
# takes over 10 s; the input that caused it is kept in build-fuzz/findings/.
# Usage: fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
dir=$top/build-fuzz
declare -A max_len=([network_file]=16384 [data_file]=8192 [csv_file]=8192 [json_network]=16384 [key_decoder]=1024
                    [options]=64 [data_range]=128 [csv_names]=4096 [work_bounds]=256)
targets=("$@")
(( ${#targets[@]} )) || targets=(network_file data_file csv_file csv_names json_network key_decoder options data_range work_bounds)
slow_input_seconds=10
bash "$top/scripts/deps.sh"
CXX=clang++ cmake -S "$top" -B "$dir" -G Ninja -DMORVALE_FUZZ=ON -DMORVALE_BENCH=OFF >/dev/null
cmake --build "$dir" -j8 --target "${targets[@]/#/fuzz_}"
mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
    corpus=$dir/corpus/$target  # grows across runs; the seeds in fuzz/corpus stay as they are
    mkdir -p "$corpus"
    echo "fuzz_$target for $seconds s" >&2
    "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -timeout="$slow_input_seconds" -dict="$top/fuzz/dictionaries/$target.dict" -print_final_stats=1 \
        -artifact_prefix="$dir/findings/$target-" "$corpus" "$top/fuzz/corpus/$target"
done
