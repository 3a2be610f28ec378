# The title screen, the main menu and a submenu on a real terminal, and the
# exit by Esc.
source "$(dirname "$0")/lib.sh"

start_morvale

expect_text 23 1 " MORVALE - A Neural Network System "
expect_text 30 9 " Data Manipulation    "
expect_highlight 9 " Data Manipulation    "

keys Down
expect_highlight 10 " Network Construction "
highlighted 9 " Data Manipulation    " && fail "the old item is still highlighted"

keys Up Up  # wraps round to the last item
expect_highlight 11 " Network Analysis     "

keys Down Enter
expect_text 38 12 " Read Data File       "
expect_text 38 13 " Display Data File    "

keys Escape
eventually highlighted 9 " Data Manipulation    " || fail "Esc did not return to the main menu"
expect_gone "Read Data File"

keys Escape
expect_exit_status 0
lacks "MORVALE" || fail "the screen was not restored"
exit 0
