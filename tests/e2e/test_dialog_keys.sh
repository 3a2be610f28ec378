# Keys reach the menus and dialogs as the PC gave them: Ctrl+J is character
# 10, which a menu ignores and a field refuses; keys typed behind a refused
# one are all taken; F1 ends the field editor of Set Options like Enter
# does, so the empty field is refused.
source "$(dirname "$0")/lib.sh"

start_morvale
expect_highlight 9 " Data Manipulation    "

keys C-j Down  # Down still moves in the main menu: Ctrl+J opened nothing
expect_highlight 10 " Network Construction "
keys Enter
expect_text 38 13 " Create Network       "
keys Down Down Down Enter
expect_text 21 11 " Training Set Size -   "

keys Up Enter C-j 3 Enter  # Max Number of layers: Ctrl+J did not end the field
expect_text 45 14 "              3"

keys Up Enter 1e-3 Enter  # Pctg Improvement: "e" and "-" beep, "3" is kept
expect_text 45 13 "          13.00"

keys Up Enter F1  # Minimum Error
expect_text 23 12 "Value must be between 0.0 and 0.005!"
keys Escape  # the press-any-key box
expect_gone "Value must be"
keys Escape Escape Escape Escape
expect_exit_status 0
exit 0
