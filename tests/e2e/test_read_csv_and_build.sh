# A CSV file on a real terminal: trees.csv read with its Y in column 3 and
# the network of trees.dat built; the names on the status screen, over the
# data and in Compute Output Value, which asks by name.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "
read_and_build trees.csv 20 1 "Up Enter 3 Enter Down Enter"  # Y Variable (Column) 3, Accept Current Options

keys Down Down Down Down Enter  # Show Information
expect_text 48 12 "        31"
expect_text 21 15 "Output (Y) Variable"
expect_text 48 15 "    Volume"
keys Enter
expect_gone "Current Status"

keys Escape Up Enter Down Enter  # Data Manipulation, Display Data File
expect_text 27 11 " Decimal Places to Display "
keys 2 Enter
expect_text 6 4 "           Volume       Girth      Height"
expect_text 6 6 "   1 │      10.30 │      8.30       70.00"
keys Escape
expect_gone "Data Display"

keys Escape Down Down Enter Up Enter  # Network Analysis, Compute Output Value
expect_text 30 4 " Compute Output Value "
expect_text 15 7 "Girth      "
expect_text 15 8 "Height     "
expect_text 15 20 "Girth         "
keys 10 Enter
expect_text 15 20 "Height        "
keys 70 Enter  # as for trees.dat: 10 inches girth, 70 feet height
expect_text 57 20 "    14.757"
keys Escape
expect_gone "Girth"

keys Escape Escape
expect_exit_status 0
exit 0
