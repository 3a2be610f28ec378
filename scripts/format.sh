#!/usr/bin/env bash
# Formats the C++ sources in the house style (.clang-format); with --check,
# changes nothing and fails when any source is not formatted.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
git ls-files -z '*.cpp' '*.h' '*.inc' | xargs -0 clang-format "${mode[@]}"
