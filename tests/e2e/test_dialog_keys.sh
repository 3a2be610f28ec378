# Function keys reach a dialog: F1 ends the field editor of Set Options
# like Enter does, so the empty field is refused.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_highlight 9 " Data Manipulation    "

keys Down Enter
expect_text 38 13 " Create Network       "
keys Down Down Down Enter
expect_text 21 11 " Training Set Size -   "
keys Down Down Enter F1
expect_text 24 12 "Value must be between 6 and -1!"

keys Escape  # the press-any-key box
expect_gone "Value must be"
keys Escape Escape Escape Escape
expect_exit_status 0
exit 0
