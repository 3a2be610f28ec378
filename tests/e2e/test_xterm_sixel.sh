# The chart of airqual.dat in a real xterm (VT340 with sixel) under a virtual
# X server, at 80 x 25 cells of the 6 x 13 font: the window shows every
# colour of the picture, and the image it was sent is the shrunk chart.
source "$(dirname "$0")/lib.sh"

bash "$SOURCE_DIR/tests/e2e/terminal_session.sh" "$MORVALE_BIN" "$SOURCE_DIR" "$WORK_DIR" "$WORK_DIR/window.png" \
    xterm 80x25 6x13 sixel || fail "no chart in xterm"
for kind in screen shrunk; do
    input=$WORK_DIR/window.png sizes=()
    [[ $kind == shrunk ]] && input=$WORK_DIR/picture.bytes sizes=(416 312)
    python3 "$SOURCE_DIR/tests/e2e/picture_check.py" "$kind" "$input" "$WORK_DIR"/morvale-chart-*.png "${sizes[@]}" ||
        fail "xterm: $kind"
done
exit 0
