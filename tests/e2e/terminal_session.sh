#!/usr/bin/env bash
# Shows the chart of airqual.dat in a real terminal under a virtual X server,
# xterm (as a VT340, with sixel) or kitty, and takes a screenshot of the
# window once it is drawn.
#   terminal_session.sh BINARY SOURCE_DIR DIRECTORY SCREENSHOT xterm|kitty COLUMNSxROWS FONT sixel|kitty|symbols [BACKGROUND]
# FONT: an X font such as 6x13, or FACE:POINTS such as "DejaVu Sans Mono:10";
# for kitty the points. symbols: the program runs in tmux inside the
# terminal. The bytes the program wrote are kept in DIRECTORY as
# picture.bytes, beside the PNG file that S saved.
set -euo pipefail
binary=$(realpath "$1") source_dir=$(realpath "$2") directory=$(realpath "$3") screenshot=$(realpath "$4")
terminal=$5 size=$6 font=$7 answer=$8 background=${9:-black}  # xterm's own background colour
for tool in Xvfb "$terminal" import tmux python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
socket="morvale-xterm-$$"
cleanup() {
    [[ -n "${server:-}" ]] && kill "$server" 2>/dev/null
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
cp "$source_dir/examples/airqual.dat" "$directory/"

# The server picks a free display and says which.
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
read -r -t 20 number <&"$display_pipe" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"

session=(python3 "$source_dir/tests/e2e/picture_session.py" --relay --answer "$answer" --screenshot "$screenshot"
         "$binary" "$directory" "$directory/picture.bytes")
if [[ "$answer" == symbols ]]; then
    printf 'set -g status off\nset -g default-terminal xterm-256color\n' >"$work/tmux.conf"
    session=(tmux -L "$socket" -f "$work/tmux.conf" new-session "$(printf '%q ' "${session[@]}"); sleep 1")
fi
columns=${size%x*} rows=${size#*x}
if [[ "$terminal" == kitty ]]; then
    timeout 120 kitty --config NONE -o font_size="$font" -o remember_window_size=no \
        -o initial_window_width="${columns}c" -o initial_window_height="${rows}c" -o enable_audio_bell=no \
        -e "${session[@]}" >/dev/null 2>&1
else
    font_options=(-fn "$font")
    [[ "$font" == *:* ]] && font_options=(-fa "${font%:*}" -fs "${font##*:}")
    timeout 120 xterm -ti vt340 \
        -bg "$background" -fg grey "${font_options[@]}" -geometry "${columns}x${rows}" -e "${session[@]}"
fi
[[ -s "$screenshot" ]] || { echo "FAIL: no screenshot was taken" >&2; exit 1; }
