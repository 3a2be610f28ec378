# Without a terminal the program says so and ends with status 1.
source "$(dirname "$0")/lib.sh"

status=0
"$MORVALE_BIN" </dev/null >/dev/null 2>"$WORK_DIR/stderr" || status=$?
[[ $status == 1 ]] || fail "exit status $status, expected 1"
message=$(cat "$WORK_DIR/stderr")
[[ "$message" == "morvale: needs a terminal (standard input and output must be a terminal)" ]] ||
    fail "unexpected message: $message"
exit 0
