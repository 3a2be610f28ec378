# The main road on a real terminal: read an example data file, look at its
# counts, build a network and see the result line.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "

keys Enter Enter  # Data Manipulation, Read Data File
expect_text 21 14 "*.dat"
keys trees.dat Enter  # one file matches: chosen without a list
expect_text 33 13 " Read Options "
keys Enter  # Accept Current Options
expect_text 20 14 "31 observations read."
expect_text 20 15 "2 X variables read."
keys BSpace 20 Enter
expect_gone "observations read."

keys Escape
expect_highlight 9 " Data Manipulation    "
keys Down Enter Down Down Down Down Enter  # Network Construction, Show Information
expect_text 21 12 "Number of Observations"
expect_text 48 12 "        31"
expect_text 48 14 "        20"
expect_text 19 19 "A Neural Network has not been constructed."
keys Enter
expect_gone "Current Status"

keys Up Up Up Up Enter  # Create Network
expect_text 15 17 "A Neural Network has been constructed with 1 layers."
keys Enter
expect_gone "constructed with"

keys Escape Escape
expect_exit_status 0
exit 0
