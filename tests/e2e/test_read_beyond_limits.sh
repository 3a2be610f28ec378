# A data file beyond the menus' tables (442 observations): the reader's box
# says so, Esc gives up and leaves the menus usable, any other key goes on
# with the first 150 observations, on which a network is built.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK_DIR/run"
cp "$SOURCE_DIR/tests/fixtures/large/diabetes.dat" "$WORK_DIR/run/"
start_morvale 80 25 "$WORK_DIR/run"
expect_text 30 9 " Data Manipulation    "

read_diabetes() {
    keys Enter  # Read Data File
    expect_text 21 14 "*.dat"
    keys diabetes.dat Enter
    expect_text 33 13 " Read Options "
    keys Enter  # Accept Current Options
    expect_text 37 13 " Error "
    expect_text 15 14 "The number of Observations in the data file exceeds"
    expect_text 15 15 "the maximum allowed (150)."
    expect_text 15 17 "Press ESC to Exit or press any other key to continue"
    expect_text 15 18 "with 150 Observations."
}

keys Enter  # Data Manipulation
read_diabetes
keys Escape
expect_gone "exceeds"
expect_highlight 12 " Read Data File"

read_diabetes
keys Space
expect_text 20 14 "150 observations read."
expect_text 20 15 "10 X variables read."
keys BSpace 100 Enter
expect_gone "observations read."

keys Escape Down Enter Enter  # Network Construction, Create Network
expect_text 15 17 "A Neural Network has been constructed with"
keys Enter
expect_gone "constructed with"

keys Escape Escape
expect_exit_status 0
exit 0
