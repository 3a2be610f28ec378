# The chart of airqual.dat in a real xterm (xterm -ti vt340, with sixel)
# under a virtual X server. With room for 640 x 480 pixels the window shows
# the picture 1:1, pixel for pixel; at 80 x 25 cells of the 6 x 13 font it
# shows every colour of the picture, and the image it was sent is the chart
# shrunk to the largest 4:3 box. In an xterm whose own background is white
# the window shows nothing but the picture's colours: its margins are black.
source "$(dirname "$0")/lib.sh"

sizes=(110x40 80x25 80x25-white)
xterm_border=2  # pixels around the cells, always in xterm's own background
pids=()
for size in "${sizes[@]}"; do
    mkdir "$WORK_DIR/$size"
    background=black
    [[ $size == *-white ]] && background=white
    bash "$SOURCE_DIR/tests/e2e/terminal_session.sh" "$MORVALE_BIN" "$SOURCE_DIR" "$WORK_DIR/$size" \
        "$WORK_DIR/$size/window.png" xterm "${size%-white}" 6x13 sixel "$background" 2>"$WORK_DIR/$size.log" &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fail "no chart in xterm at ${sizes[$i]}: $(cat "$WORK_DIR/${sizes[$i]}.log")"
done

check() {
    local size=$1 kind=$2 input=$3
    shift 3
    python3 "$SOURCE_DIR/tests/e2e/picture_check.py" "$kind" "$WORK_DIR/$size/$input" \
        "$WORK_DIR/$size"/morvale-chart-*.png "$@" || fail "xterm at $size: $kind"
}
check 110x40 window window.png
check 80x25 screen window.png
check 80x25 shrunk picture.bytes 416 312
check 80x25-white only window.png "$xterm_border"
exit 0
