# Transfer Functions on a real terminal: a three-level network from the air
# quality data, its first two pages, and Esc ending the walk.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "
read_and_build airqual.dat 90 3

keys Escape Down Enter Down Enter  # Network Analysis, Transfer Functions
expect_text 30 3 " The Neural Network "
expect_text 17 5 "This network has been constructed with 3 level(s)."
expect_text 29 7 "Node    1   Level    3"
expect_text 21 9 "This is the output node of the Network."
expect_text 31 19 "Where n2 = Node 2"
keys Enter
expect_text 29 7 "Node    2   Level    2"
expect_text 27 9 "Left child of node     1"
expect_text 47 12 "* n4"
keys Escape
expect_gone "The Neural Network"
expect_highlight 15 " Transfer Functions   "

keys Escape Escape
expect_exit_status 0
exit 0
