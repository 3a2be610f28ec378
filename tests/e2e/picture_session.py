"""Drives the program through a pseudo-terminal to the chart of airqual.dat.

The pseudo-terminal plays a terminal that shows pictures: it answers the
program's queries as a sixel or a kitty terminal would and reports its cells
in pixels. Or, with --relay, a real terminal is the other side (xterm under
Xvfb): bytes pass through both ways and a screenshot is taken of the picture.
The bytes the program wrote are kept for the caller to decode.
"""
import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time
import tty

ESCAPE, ENTER, DOWN, BACKSPACE = b"\x1b", b"\r", b"\x1b[B", b"\x7f"
STEP_SECONDS = 20  # a loaded machine is slow; a step that takes longer has failed
QUIET_SECONDS = 0.3

parser = argparse.ArgumentParser()
parser.add_argument("binary")
parser.add_argument("directory")
parser.add_argument("output")
parser.add_argument("--size", default="80x25", help="columns x rows")
parser.add_argument("--cell", default="8x16", help="cell width x height in pixels")
parser.add_argument("--answer", choices=["sixel", "kitty", "symbols"], default="sixel",
                    help="the terminal to play, or the picture to wait for with --relay")
parser.add_argument("--relay", action="store_true")
parser.add_argument("--screenshot", help="with --relay: the file the X screen is written to")
args = parser.parse_args()
columns, rows = (int(v) for v in args.size.split("x"))
cell_width, cell_height = (int(v) for v in args.cell.split("x"))

pid, master = pty.fork()
if pid == 0:
    os.chdir(args.directory)
    if not args.relay:
        os.environ["TERM"] = "xterm-256color"
        for name in ("TMUX", "STY", "COLORTERM"):
            os.environ.pop(name, None)
    os.execv(args.binary, [args.binary])
if args.relay:
    time.sleep(QUIET_SECONDS)  # a window may take its final size only once shown
    size = fcntl.ioctl(sys.stdin.fileno(), termios.TIOCGWINSZ, bytes(8))
    tty.setraw(sys.stdin.fileno())
else:
    size = struct.pack("HHHH", rows, columns, columns * cell_width, rows * cell_height)
fcntl.ioctl(master, termios.TIOCSWINSZ, size)

written = bytearray()
seen_from = 0  # waits look at what was written after the last key


def answer(chunk):
    if args.relay:
        return
    replies = b""
    if b"\x1b_Gi=31" in chunk and args.answer == "kitty":
        replies += b"\x1b_Gi=31;OK\x1b\\"
    if b"\x1b[16t" in chunk:
        replies += b"\x1b[6;%d;%dt" % (cell_height, cell_width)
    if b"\x1b[c" in chunk:
        replies += b"\x1b[?62;4;22c" if args.answer == "sixel" else b"\x1b[?62;22c"
    if replies:
        os.write(master, replies)


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        sources = [master] + ([sys.stdin.fileno()] if args.relay else [])
        ready, _, _ = select.select(sources, [], [], 0.02)
        if master in ready:
            try:
                chunk = os.read(master, 1 << 16)
            except OSError:
                return False
            if not chunk:
                return False
            written.extend(chunk)
            answer(chunk)
            if args.relay:
                os.write(sys.stdout.fileno(), chunk)
        if args.relay and sys.stdin.fileno() in ready:
            os.write(master, os.read(sys.stdin.fileno(), 1 << 16))
    return True


def wait_for(text):
    end = time.monotonic() + STEP_SECONDS
    while text not in written[seen_from:]:
        if time.monotonic() > end or not pump(0.05):
            raise SystemExit("never written: %r" % text)


def settle():
    """Until the program has written nothing for a while: it waits for a key."""
    end = time.monotonic() + STEP_SECONDS
    while time.monotonic() < end:
        before = len(written)
        if not pump(QUIET_SECONDS):
            raise SystemExit("the program ended early")
        if len(written) == before:
            return
    raise SystemExit("the program never waited for a key")


def press(*keys):
    global seen_from
    for key in keys:
        seen_from = len(written)
        os.write(master, key)
        settle()


# Screens are written as changes, so only texts of fresh boxes are looked for.
wait_for(b"Data Manipulation")
press(ENTER, ENTER, b"airqual.dat", ENTER, ENTER, BACKSPACE, b"80", ENTER)
press(ESCAPE, DOWN, ENTER, ENTER)
wait_for(b"constructed with")
press(ENTER, ESCAPE, DOWN, ENTER, DOWN, DOWN, DOWN, ENTER)
picture_start = {"sixel": b"\x1bP", "kitty": b"m=0;", "symbols": b"Calculated"}[args.answer]
wait_for(picture_start)
wait_for(b"\x1b\\" if args.answer != "symbols" else b"\x1b[0m")
picture_end = len(written)
if args.screenshot:
    pump(1)  # the terminal draws what it was sent
    subprocess.run(["import", "-window", os.environ.get("WINDOWID", "root"), args.screenshot], check=True)
press(b"S")
wait_for(b"Written to")
for key in (ESCAPE, ESCAPE, ESCAPE):  # the note, the submenu, the program
    os.write(master, key)
    pump(QUIET_SECONDS)
os.kill(pid, 9)
os.waitpid(pid, 0)
with open(args.output, "wb") as out:
    out.write(written[:picture_end])
