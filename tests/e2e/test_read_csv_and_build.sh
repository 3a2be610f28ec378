# A CSV file on a real terminal: trees.csv read with its Y in column 3, its
# names over the data and on the status screen, the network of trees.dat
# built, and Compute Output Value asking by name.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "

keys Enter Enter  # Data Manipulation, Read Data File
expect_text 21 14 "*.dat"
keys trees.csv Enter  # one file matches: chosen without a list
expect_text 33 13 " Read Options "
keys Up Enter  # Y Variable (Column)
expect_text 32 19 "Y Variable Column"
keys 3 Enter
expect_text 45 17 "            3"
keys Down Enter  # Accept Current Options
expect_text 20 14 "31 observations read."
expect_text 20 15 "2 X variables read."
keys BSpace 20 Enter
expect_gone "observations read."

keys Down Enter  # Display Data File
expect_text 27 11 " Decimal Places to Display "
keys 2 Enter
expect_text 6 4 "           Volume       Girth      Height"
expect_text 6 6 "   1 │      10.30 │      8.30       70.00"
keys Escape
expect_gone "Data Display"

keys Escape Down Enter Enter  # Network Construction, Create Network
expect_text 15 17 "A Neural Network has been constructed with 1 layers."
keys Enter
expect_gone "constructed with"
keys Down Down Down Down Enter  # Show Information
expect_text 21 15 "Output (Y) Variable"
expect_text 48 15 "    Volume"
keys Enter
expect_gone "Current Status"

keys Escape Down Enter Up Enter  # Network Analysis, Compute Output Value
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
