#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given), installing packages first.
# Usage: build.sh [--target NAME] [folder] [cmake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=()
if [[ ${1:-} == --target ]]; then
    target=(--target "$2")
    shift 2
fi
dir=${1:-$top/build}
shift || true
bash "$top/scripts/deps.sh"
cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" "${target[@]}"
