# A network outlives its run: build one, look at its comparison page, save
# it, quit, start again, read the network file (a network but no data set),
# then the data file, and see the same comparison page.
source "$(dirname "$0")/lib.sh"

network=$WORK_DIR/trees.nwk

read_trees() {
    keys Enter  # Read Data File
    expect_text 21 14 "*.dat"
    keys trees.dat Enter
    expect_text 33 13 " Read Options "
    keys Enter
    expect_text 20 14 "31 observations read."
    keys BSpace 20 Enter
    expect_gone "observations read."
}

# From the Network Construction submenu with Create Network highlighted:
# the first page of all observations, rows 4 to 21 of the screen.
comparison_page() {
    keys Down Down Enter Enter  # Output Comparison, All Observations
    expect_text 15 22 "Use arrow keys to page through"
    screen | sed -n '4,21p' >"$WORK_DIR/$1"
    keys Escape Escape
    expect_gone "All Observations"
}

start_morvale
expect_text 30 9 " Data Manipulation    "
keys Enter  # Data Manipulation
read_trees
keys Escape Down Enter Enter  # Network Construction, Create Network
expect_text 15 17 "A Neural Network has been constructed with 1 layers."
keys Enter
expect_gone "constructed with"
comparison_page built.txt
grep -q "  1 " "$WORK_DIR/built.txt" || fail "no comparison rows on the page"
keys Up Enter  # from Output Comparison to Save Network
expect_text 31 15 " Network Filename "
keys "$network" Enter
expect_gone "Network Filename"
[[ -f "$network" && $(stat -c %s "$network") == 84 ]] || fail "no 84-byte network file was written"
keys Escape Escape
expect_exit_status 0

rm -f "$WORK_DIR/status"
tmx kill-server 2>/dev/null || true
start_morvale
expect_text 30 9 " Data Manipulation    "
keys Down Down Enter Enter  # Network Analysis, Read Saved Network
expect_text 21 16 "*.nwk"
keys "$WORK_DIR/*.nwk" Enter  # one file matches: read without a list
expect_gone "Network Filename"
keys Escape Up Enter Up Enter  # Network Construction, Show Information
expect_text 19 14 "No data set has been read into memory yet."
expect_text 19 19 "  A Neural Network has been constructed."
keys Enter
expect_gone "Current Status"
keys Escape Up Enter  # Data Manipulation
read_trees
keys Escape Down Enter  # Network Construction
comparison_page read.txt
diff "$WORK_DIR/built.txt" "$WORK_DIR/read.txt" >&2 || fail "the network read gives another comparison page"
keys Escape Escape
expect_exit_status 0
exit 0
