# Output Comparison on a real terminal: the range menu, the first page of all
# observations, PgDn, and back through the menus.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_text 30 9 " Data Manipulation    "
read_and_build trees.dat 20 1

keys Down Down Enter  # Output Comparison
expect_text 48 9 " Output Comparison "
expect_highlight 11 " All Observations  "
keys Enter
expect_text 7 5 "   Obs        Actual          Computed         Error    Pctg Error"
expect_text 7 7 "     1 │        10.30000"
expect_text 7 20 "    14 │"
expect_text 15 22 "Use arrow keys to page through or <Esc> to quit."
keys PageDown  # 1 + 25 <= 31: fourteen rows on
expect_text 7 7 "    15 │"
keys End
expect_text 7 7 "    18 │"
expect_text 7 20 "    31 │"
keys Escape
expect_gone "Use arrow keys"
expect_highlight 11 " All Observations  "
keys Escape
expect_highlight 15 " Output Comparison    "

keys Escape Escape
expect_exit_status 0
exit 0
