#!/usr/bin/env bash
# The real binary on the command line: exit statuses, and what goes to
# standard output and to standard error.
set -uo pipefail
morvale=$1
source_dir=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
expect() {  # expected status, expected stdout, expected stderr, command...
    local status=$1 out=$2 err=$3
    shift 3
    "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    if [ "$got" != "$status" ] || [ "$(cat "$dir/out")" != "$out" ] || [ "$(cat "$dir/err")" != "$err" ]; then
        echo "FAILED: $* -> status $got, stdout [$(cat "$dir/out")], stderr [$(cat "$dir/err")]"
        failures=$((failures + 1))
    fi
}
data=$source_dir/examples/stackls.dat
expect 0 "morvale 1.0.0" "" "$morvale" --version
expect 2 "" "morvale: frob: no such command
Try 'morvale --help' for more information." "$morvale" frob
expect 1 "" "morvale: $dir/none.dat: cannot open: No such file or directory" \
    "$morvale" build "$dir/none.dat" -o "$dir/net.json"
expect 0 "" "" "$morvale" build "$data" -o "$dir/net.json" --training 15 -q
expect 0 "40.814022948412074" "" sh -c "head -1 '$data' | '$morvale' predict '$dir/net.json'"
# The network alone on standard output, read back through a pipe; the summary on standard error.
expect 0 "40.8140229482113" "" sh -c "'$morvale' build '$data' -o - --training 15 2>/dev/null | '$morvale' predict - '$data' | head -1"
expect 0 "The network has 1 layer of the 2 built: the last made the error worse." "" \
    sh -c "'$morvale' build '$data' -o - --training 15 2>&1 >/dev/null | grep 'The network has'"
expect 1 "" "morvale: standard output: cannot write: No space left on device" \
    sh -c "'$morvale' functions '$dir/net.json' >/dev/full"
[ "$failures" = 0 ]
