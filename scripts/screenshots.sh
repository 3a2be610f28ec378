#!/usr/bin/env bash
# Takes the README's screenshots: the chart of examples/airqual.dat in real
# terminals under a virtual X server: xterm with sixel at 1:1 and at 80 x 25
# cells of the 6 x 13 font, kitty, and block symbols in tmux in xterm.
# Writes doc/picture-*.png.
#   screenshots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
bash "$top/scripts/deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shoot() {
    local name=$1
    shift
    mkdir "$work/$name"
    bash "$top/tests/e2e/terminal_session.sh" "$build/morvale" "$top" "$work/$name" "$top/doc/picture-$name.png" "$@"
}
shoot xterm-sixel xterm 110x40 6x13 sixel
shoot xterm-sixel-80x25 xterm 80x25 6x13 sixel
shoot kitty kitty 100x42 9 kitty
shoot tmux-symbols xterm 80x25 "DejaVu Sans Mono:10" symbols
