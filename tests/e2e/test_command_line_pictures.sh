# morvale chart and draw without -o show the picture in the pane until a
# key, in block symbols whose every line and frame can be seen, at the
# smallest screen and a large one; -o - there is refused.
source "$(dirname "$0")/lib.sh"

network=$WORK_DIR/stackls.nwk
data=$SOURCE_DIR/examples/stackls.dat
"$MORVALE_BIN" build "$data" --training 15 -o "$network" -q

cat >"$WORK_DIR/tmux.conf" <<'CONF'
set -g status off
set -g remain-on-exit on
set -g default-terminal xterm-256color
CONF

socket_base=$SOCKET panes=0

# Runs the command line in a fresh pane of the size given; its status goes to the status file.
run_in_pane() {
    local columns=$1 rows=$2
    shift 2
    rm -f "$WORK_DIR/status"
    tmx kill-server 2>/dev/null || true
    # A server of its own each time: a new session on the socket of one still exiting may find it gone.
    SOCKET="$socket_base-$((++panes))"
    tmx new-session -d -x "$columns" -y "$rows" sh -c '"$@"; echo $? >"'"$WORK_DIR/status"'"' sh "$MORVALE_BIN" "$@"
}

# The pane holds the whole picture, every line and frame seen: polled, since
# a busy machine may capture a picture still being drawn.
shows_whole_picture() {
    tmx capture-pane -p -e -t 0 >"$WORK_DIR/capture" &&
        python3 "$(dirname "$0")/symbol_cells.py" "$WORK_DIR/capture" "$rows" 2>"$WORK_DIR/why"
}

for size in "80 25" "200 60"; do
    read -r columns rows <<<"$size"
    for command in "draw $network" "chart $network $data" "chart $network $data --kind scatter"; do
        # shellcheck disable=SC2086
        run_in_pane "$columns" "$rows" $command
        eventually shows_picture || fail "$command at $size: no picture"
        eventually shows_whole_picture || fail "$command at $size: $(cat "$WORK_DIR/why")"
        keys x
        expect_exit_status 0
    done
done

run_in_pane 80 25 draw "$network" -o -
expect_exit_status 2
refusal="morvale: standard output: is a terminal: a PNG picture is binary; leave -o out to see the picture here"
[[ "$(tmx capture-pane -p -J -S -25 -t 0)" == *"$refusal"* ]] || fail "-o - on a terminal was not refused"
exit 0
