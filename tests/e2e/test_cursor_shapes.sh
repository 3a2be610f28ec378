# Overwrite and insert mode show different cursor shapes, and the terminal
# gets its own shape back at the exit and when a signal ends the program.
source "$(dirname "$0")/lib.sh"

underline=$'\e[4 q' block=$'\e[2 q' own=$'\e[0 q'

# The bytes the program has written since the pipe was opened.
record_output() { tmx pipe-pane -O -t 0 "cat >>'$WORK_DIR/output'"; }
sent() { grep -qF -- "$1" "$WORK_DIR/output" 2>/dev/null; }
last_shape() { grep -ao $'\e\\[[0-9] q' "$WORK_DIR/output" | tail -n 1; }
ends_with_own_shape() { [[ "$(last_shape)" == "$own" ]]; }

# Opens the Minimum Error field of Set Options, which waits in overwrite mode.
open_field() {
    expect_highlight 9 " Data Manipulation    "
    keys Down Enter
    expect_text 38 13 " Create Network       "
    keys Down Down Down Enter
    expect_text 21 11 " Training Set Size -   "
    keys Down Down Down Enter
    eventually sent "$underline" || fail "no underline cursor in overwrite mode"
}

start_morvale
record_output
open_field
keys Insert
eventually sent "$block" || fail "no block cursor in insert mode"
keys Escape Escape Escape Escape
expect_exit_status 0
eventually ends_with_own_shape || fail "the exit left the cursor shape $(last_shape | od -c)"

tmx kill-server
rm -f "$WORK_DIR/output" "$WORK_DIR/status"
start_morvale
record_output
open_field
pane_pid=$(tmx display-message -p -t 0 '#{pane_pid}')
program_pid=$(ps -o pid= --ppid "$pane_pid" | tr -d ' ')
[[ -n "$program_pid" ]] || fail "the program's process was not found"
kill -TERM "$program_pid"
expect_exit_status 143
eventually ends_with_own_shape || fail "SIGTERM left the cursor shape $(last_shape | od -c)"
exit 0
