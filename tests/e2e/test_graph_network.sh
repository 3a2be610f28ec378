# Graph Network on a real terminal: the drawing appears in block symbols, a
# key gives the menus back, S saves the picture as a PNG file and returns.
source "$(dirname "$0")/lib.sh"

run=$WORK_DIR/run
mkdir "$run"
cp "$SOURCE_DIR/examples/trees.dat" "$run/"
start_morvale 80 25 "$run"
expect_text 30 9 " Data Manipulation    "
read_and_build trees.dat 20 1

keys Escape Down Enter  # Network Analysis
expect_highlight 14 " Read Saved Network   "
keys Down Down Enter  # Graph Network
expect_picture
keys x
expect_highlight 16 " Graph Network        "
expect_text 18 24 " MORVALE 1.0.0"
expect_pictures "$run" network 0

keys Enter
expect_picture
keys s
expect_highlight 16 " Graph Network        "
expect_pictures "$run" network 1

keys Escape Escape Escape
expect_exit_status 0
exit 0
