# The images the program writes for sixel and kitty terminals, through a
# pseudo-terminal that answers as such a terminal, decoded by ImageMagick and
# compared pixel by pixel with the PNG file S saved of the same chart.
source "$(dirname "$0")/lib.sh"
command -v convert >/dev/null || fail "ImageMagick is missing (scripts/deps.sh installs it)"

# name, terminal, columns x rows, cell pixels
sessions=("one sixel 100x40 8x16" "two sixel 200x70 8x16" "shrunk sixel 80x25 6x13" "kitty kitty 100x40 8x16")
pids=()
for session in "${sessions[@]}"; do
    read -r name answer size cell <<<"$session"
    mkdir "$WORK_DIR/$name"
    cp "$SOURCE_DIR/examples/airqual.dat" "$WORK_DIR/$name/"
    python3 "$SOURCE_DIR/tests/e2e/picture_session.py" "$MORVALE_BIN" "$WORK_DIR/$name" "$WORK_DIR/$name.bytes" \
        --answer "$answer" --size "$size" --cell "$cell" 2>"$WORK_DIR/$name.log" &
    pids+=($!)
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || fail "session ${sessions[$i]}: $(cat "$WORK_DIR/${sessions[$i]%% *}.log")"
done

check() {
    local name=$1
    shift
    python3 "$SOURCE_DIR/tests/e2e/picture_check.py" "$1" "$WORK_DIR/$name.bytes" "$WORK_DIR/$name"/morvale-chart-*.png \
        "${@:2}" || fail "$name"
}
check one sixel 1     # 640 x 480 fits: shown 1:1
check two sixel 2     # twice the size fits: every pixel a 2 x 2 block
check shrunk shrunk 416 312  # 80 x 24 cells of 6 x 13: the largest 4:3 box, no colour lost
check kitty kitty 1
exit 0
