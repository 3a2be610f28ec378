#!/usr/bin/env bash
# The checking error of the menus' build beside the best of the modelling
# choices and ordinary least squares on all inputs, for the examples and the
# larger data sets; each figure is the relative error on the checking rows
# (squared error over squared Y) that `build` prints, then R^2 there. Only
# choices that fit on the training rows are compared: press and kfold fit on
# all rows, the checking rows among them.
# Usage: model_choices.sh MORVALE
set -euo pipefail
morvale=$1
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The checking line of the fit: "relative-error R^2".
checking() { awk '$1 == "checking" { print $6, $5 }'; }

choices=("--node linear" "--node bilinear" "--criterion symmetric" "--carry-all" "--max-layers none"
         "--node linear --max-layers none" "--node linear --carry-all --max-layers none" "--algorithm subsets"
         "--algorithm subsets --criterion symmetric" "--node bilinear --criterion symmetric")
printf '%-10s %-22s %-48s %-22s\n' "data" "default" "best choice" "least squares, all X"
for data in "$top"/examples/*.dat "$top"/tests/fixtures/large/*.dat; do
    name=$(basename "$data" .dat)
    split=()
    default=$("$morvale" build "$data" -o "$dir/net.json" 2>/dev/null | checking || true)
    if [ -z "$default" ]; then
        # A file sorted by Y can leave only zeros to check: then every build shuffles its rows.
        split=(--shuffle)
        name="$name*"
        default=$("$morvale" build "$data" -o "$dir/net.json" "${split[@]}" 2>/dev/null | checking || true)
    fi
    best="" bestChoice=""
    for choice in "${choices[@]}"; do
        # shellcheck disable=SC2086
        result=$("$morvale" build "$data" -o "$dir/net.json" "${split[@]}" $choice 2>/dev/null | checking || true)
        [ -n "$result" ] || continue
        if [ -z "$best" ] || awk -v a="${result%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best=$result bestChoice=$choice
        fi
    done
    # The last line of the search is the one subset of every X variable.
    variables=$(head -1 "$data" | wc -w)
    ols=$("$morvale" build "$data" -o "$dir/net.json" "${split[@]}" --algorithm subsets \
          --subset-size $((variables - 1)) 2>/dev/null |
          awk '/^Best of/ { line = $0 } END { sub(/.*checking error /, "", line); print line }' || true)
    printf '%-10s %-22s %-48s %-22s\n' "$name" "${default:-no network}" "${best:-no network} ${bestChoice:+($bestChoice)}" \
        "${ols:-no model}"
done
echo "* rows shuffled (--shuffle): the file is sorted by Y, so its last rows are all 0"
