#!/usr/bin/env bash
# Takes the README's screenshots: the chart of examples/airqual.dat in real
# terminals under a virtual X server: xterm with sixel at 1:1 and at 80 x 25
# cells of the 6 x 13 font, kitty, and block symbols in tmux in xterm.
# Writes doc/picture-*.png, and the command line's pictures: the drawing
# with names in xterm, the scatter chart in tmux, and a tmux capture as text.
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

# The command line's pictures, shown where it runs: a command in xterm
# (whose own background is white: the picture's black surrounds it), or in
# tmux in xterm, and a screenshot of the window a few seconds on.
#   shoot_command NAME COLUMNSxROWS tmux|direct COMMAND...
shoot_command() {
    local name=$1 size=$2 how=$3
    shift 3
    local command
    command="$(printf '%q ' "$@"); sleep 30"
    local font=(-fn 6x13)
    if [[ $how == tmux ]]; then
        command="tmux -L morvale-shots -f $work/tmux.conf new-session $(printf '%q' "$command")"
        font=(-fa "DejaVu Sans Mono" -fs 10)  # the 6 x 13 font has no block symbols
    fi
    exec {display_pipe}<> <(:)
    Xvfb -displayfd "$display_pipe" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    local server=$!
    read -r -t 20 number <&"$display_pipe"
    DISPLAY=":$number" xterm -ti vt340 -bg white -fg black "${font[@]}" -geometry "$size" -e sh -c "$command" &
    local terminal=$!
    sleep 4
    local window
    window=$(DISPLAY=":$number" xwininfo -root -tree | awk '/"xterm"/ {print $1; exit}')
    DISPLAY=":$number" import -window "$window" "$top/doc/picture-$name.png"
    kill "$terminal" "$server" 2>/dev/null || true
    tmux -L morvale-shots kill-server 2>/dev/null || true
}
printf 'set -g status off\nset -g default-terminal xterm-256color\n' >"$work/tmux.conf"
"$build/morvale" build "$top/examples/trees.csv" --y Volume -o "$work/trees.json" -q
shoot_command command-draw-names 80x25 direct "$build/morvale" draw "$work/trees.json" --labels names
shoot_command command-scatter-tmux 80x25 tmux \
    "$build/morvale" chart "$work/trees.json" "$top/examples/trees.csv" --kind scatter --labels names

# The drawing as tmux holds it, character by character.
tmux -L morvale-shots -f "$work/tmux.conf" new-session -d -x 80 -y 25 "$build/morvale draw $work/trees.json; sleep 30"
sleep 2
tmux -L morvale-shots capture-pane -p >"$top/doc/capture-tmux-draw.txt"
tmux -L morvale-shots kill-server
