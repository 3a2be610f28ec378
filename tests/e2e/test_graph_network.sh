# Graph Network on a real terminal: the drawing appears in block symbols, a
# key gives the menus back, S saves the picture as a PNG file and returns.
source "$(dirname "$0")/lib.sh"

analyse_trees_network
run=$WORK_DIR/run
keys Down Down Enter  # Graph Network
expect_picture
expect_picture_texts "MORVALE - A Neural Network System"
keys x
expect_highlight 16 " Graph Network        "
expect_text 18 24 " MORVALE 1.0.0"
expect_pictures "$run" network 0

keys Enter
expect_picture
keys s
expect_highlight 16 " Graph Network        "
expect_saved_note network
expect_pictures "$run" network 1

keys Escape Escape Escape
expect_exit_status 0
exit 0
