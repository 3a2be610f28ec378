# Shared helpers of the tmux tests. A test sources this file with the
# binary and the source directory as its arguments.
set -euo pipefail

MORVALE_BIN=$1
SOURCE_DIR=$2

# Character-wise substrings of the captured screen, a known terminal type,
# and nothing from the caller's terminal or tmux.
export LC_ALL=C.UTF-8 TERM=xterm-256color
unset TMUX COLORTERM ESCDELAY

WORK_DIR=$(mktemp -d)
SOCKET="morvale-e2e-$$-$RANDOM"

tmx() { tmux -L "$SOCKET" -f "$WORK_DIR/tmux.conf" "$@"; }

cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    rm -rf "$WORK_DIR"
}
trap cleanup EXIT

# Runs the program in a detached pane of the given size (80 x 25 unless
# told), in the given directory or else the examples directory (the source
# directory while there is none). The pane stays after the program ends so
# that its exit status can be read.
start_morvale() {
    local columns=${1:-80} rows=${2:-25}
    cat >"$WORK_DIR/tmux.conf" <<'CONF'
set -g status off
set -g remain-on-exit on
set -g default-terminal xterm-256color
CONF
    local directory=${3:-$SOURCE_DIR/examples}
    [[ -d "$directory" ]] || directory=$SOURCE_DIR
    # The shell, not tmux, reaps the program: a loaded tmux server has been
    # seen to leave an ended program unreaped for many seconds.
    tmx new-session -d -x "$columns" -y "$rows" -c "$directory" \
        sh -c '"$1"; echo $? >"$2"' sh "$MORVALE_BIN" "$WORK_DIR/status"
}

keys() { tmx send-keys -t 0 "$@"; }

screen() { tmx capture-pane -p -t 0; }

# Row n (1-based) with its colours as SGR sequences.
coloured_row() { tmx capture-pane -p -e -t 0 | sed -n "${1}p"; }

# The text at 1-based column and row.
text_at() {
    local column=$1 row=$2 length=$3 line
    line=$(screen | sed -n "${row}p")
    printf '%s' "${line:column-1:length}"
}

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

# Polls until the command succeeds, for at most about five seconds.
eventually() {
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    return 1
}

shows() { [[ "$(text_at "$1" "$2" "${#3}")" == "$3" ]]; }

lacks() { [[ "$(screen)" != *"$1"* ]]; }

expect_gone() {
    eventually lacks "$1" || fail "'$1' is still on the screen"
}

expect_text() {
    eventually shows "$1" "$2" "$3" || fail "expected '$3' at column $1, row $2"
}

# The item text on row n is the blue highlight bar.
highlighted() { [[ "$(coloured_row "$1")" == *"44m$2"* ]]; }

expect_highlight() {
    eventually highlighted "$1" "$2" || fail "expected '$2' highlighted on row $1"
}

ended() { [[ -s "$WORK_DIR/status" ]]; }

# Waits for the program to end and checks its exit status.
expect_exit_status() {
    eventually ended || fail "the program did not end"
    local status
    status=$(cat "$WORK_DIR/status")
    [[ "$status" == "$1" ]] || fail "exit status $status, expected $1"
}

# From the main menu: reads an example data file with the given training-set
# size, under the read options the keys given choose (Enter: accepted as they
# are), and builds a network of the given number of layers; ends in the
# Network Construction submenu with Create Network highlighted.
read_and_build() {
    local file=$1 training=$2 layers=$3 options=${4:-Enter}
    keys Enter Enter  # Data Manipulation, Read Data File
    expect_text 21 14 "*.dat"
    keys "$file" Enter
    expect_text 33 13 " Read Options "
    # shellcheck disable=SC2086 # one key a word
    keys $options
    expect_text 20 17 "Enter the number in the Training Set:"
    keys BSpace "$training" Enter
    expect_gone "observations read."
    keys Escape Down Enter Enter  # Network Construction, Create Network
    expect_text 15 17 "A Neural Network has been constructed with $layers layers."
    keys Enter
    expect_gone "constructed with"
}

# The graphics screen drawn in block symbols fills the pane: many block
# elements, and no menu text left.
block_count() { screen | grep -o '[▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐░▒▓▔▕▖▗▘▙▚▛▜▝▞▟]' | wc -l; }
shows_picture() { (($(block_count) >= 100)) && lacks "Network Analysis"; }

expect_picture() {
    eventually shows_picture || fail "no picture in block symbols on the screen"
}

# The texts of a picture in block symbols are characters on the pane.
shows_all() {
    local text
    for text in "$@"; do [[ "$(screen)" == *"$text"* ]] || return 1; done
}

expect_picture_texts() {
    eventually shows_all "$@" || fail "the picture's texts are not all on the pane: $*"
}

# The note that S leaves on the text screen, naming the file it wrote.
expect_saved_note() {
    expect_text 16 22 "Written to morvale-$1-"
}

# The PNG files of the given kind that S wrote into a directory: each one a
# 640 x 480 PNG file.
expect_pictures() {
    local directory=$1 kind=$2 count=$3 file found=0
    for file in "$directory"/morvale-"$kind"-*.png; do
        [[ -f "$file" ]] || continue
        [[ "$(basename "$file")" =~ ^morvale-$kind-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] ||
            fail "unexpected picture name $file"
        [[ "$(od -An -tx1 -N8 "$file" | tr -d ' ')" == 89504e470d0a1a0a ]] || fail "$file is not a PNG file"
        [[ "$(od -An -tx1 -j16 -N8 "$file" | tr -d ' ')" == 00000280000001e0 ]] || fail "$file is not 640 x 480"
        found=$((found + 1))
    done
    ((found == count)) || fail "$found $kind pictures in $directory, expected $count"
}

# Starts the program in a fresh directory, $WORK_DIR/run, holding a copy of
# trees.dat, builds a one-layer network of it and ends in the Network
# Analysis submenu, where the pictures are drawn and saved into that directory.
analyse_trees_network() {
    mkdir "$WORK_DIR/run"
    cp "$SOURCE_DIR/examples/trees.dat" "$WORK_DIR/run/"
    start_morvale 80 25 "$WORK_DIR/run"
    expect_text 30 9 " Data Manipulation    "
    read_and_build trees.dat 20 1
    keys Escape Down Enter  # Network Analysis
    expect_highlight 14 " Read Saved Network   "
}
