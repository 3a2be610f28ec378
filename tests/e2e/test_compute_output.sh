# Compute Output Value on a real terminal: a value for each of the two X
# variables of the trees data, and the network's output at once.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "
read_and_build trees.dat 20 1

keys Escape Down Enter Up Enter  # Network Analysis, Compute Output Value
expect_text 30 4 " Compute Output Value "
expect_text 28 7 "     0.000"
expect_text 28 8 "     0.000"
keys 10 Enter
expect_text 28 7 "    10.000"
expect_text 50 20 "Output "
keys 70 Enter  # 10 inches girth, 70 feet height
expect_text 28 8 "    70.000"
expect_text 57 20 "    14.757"
keys Escape
expect_gone "Variable No"
expect_highlight 18 " Compute Output Value "

keys Escape Escape
expect_exit_status 0
exit 0
