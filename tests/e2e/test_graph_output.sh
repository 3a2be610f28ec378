# Graph Output on a real terminal: the chart appears in block symbols with
# its texts as characters, a key gives the menus back, S saves the picture
# as a PNG file, returns and names the file.
source "$(dirname "$0")/lib.sh"

analyse_trees_network
run=$WORK_DIR/run
keys Down Down Down Enter  # Graph Output
expect_picture
expect_picture_texts "MORVALE - A Neural Network System" "Actual" "Calculated" "Error" "Training Set No"
keys Enter
expect_highlight 17 " Graph Output         "
expect_text 18 24 " MORVALE 1.0.0"
expect_pictures "$run" chart 0

keys Enter
expect_picture
keys S
expect_highlight 17 " Graph Output         "
expect_saved_note chart
expect_pictures "$run" chart 1

keys Escape Escape Escape
expect_exit_status 0
exit 0
