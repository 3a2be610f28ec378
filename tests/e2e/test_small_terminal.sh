# A terminal smaller than 80 x 25 shows a notice until it is large enough;
# keys typed meanwhile are dropped, so an Esc there does not end the program
# unseen; the program still runs and ends cleanly.
source "$(dirname "$0")/lib.sh"

start_morvale 60 20
expect_text 1 1 "MORVALE needs a terminal of at least 80 x 25 characters;"
expect_text 1 2 "this one is 60x20."

tmx resize-window -t 0 -x 90 -y 30
expect_text 23 1 " MORVALE - A Neural Network System "
expect_gone "needs a terminal"

keys Down  # the main menu acts while it can be seen
expect_highlight 10 " Network Construction "

tmx resize-window -t 0 -x 70 -y 25
expect_text 1 1 "MORVALE needs a terminal of at least 80 x 25 characters;"
keys Up Escape
sleep 0.5  # time for the program to have read both keys
ended && fail "Esc behind the notice ended the program"

tmx resize-window -t 0 -x 80 -y 25
expect_text 23 1 " MORVALE - A Neural Network System "
expect_highlight 10 " Network Construction "
keys Escape
expect_exit_status 0
exit 0
