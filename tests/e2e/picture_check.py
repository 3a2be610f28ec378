"""Decodes the image a terminal was sent, with ImageMagick, and compares it
pixel by pixel with the PNG file that S saved of the same picture.

  picture_check.py sixel STREAM PNG FACTOR   whole-factor scale: every pixel
  picture_check.py kitty STREAM PNG FACTOR   ... the same for the kitty image
  picture_check.py shrunk STREAM PNG W H     smaller than the picture: its
                                             size and every colour kept
  picture_check.py screen SCREENSHOT PNG     every colour of the picture on
                                             the terminal's window
  picture_check.py window SCREENSHOT PNG     ... and the picture itself, 1:1,
                                             somewhere on it
  picture_check.py only SCREENSHOT PNG B     no colour on the window, inside
                                             the terminal's border of B
                                             pixels, but the picture's: its
                                             background too
"""
import base64
import re
import subprocess
import sys
import tempfile

# Sixel colours are whole percentages: 0xAA comes back as 0xAB.
SIXEL_TOLERANCE = 2


def fail(message):
    raise SystemExit("FAIL: " + message)


def pixels(path, scale=1):
    # Through a PNG file written as it comes: only so does this ImageMagick
    # give a sixel image's colours.
    with tempfile.NamedTemporaryFile(suffix=".png") as png:
        subprocess.run(["convert", path, png.name], check=True)
        size = subprocess.run(["identify", "-format", "%w %h", png.name], capture_output=True, check=True, text=True)
        rgb = subprocess.run(["convert", png.name, "-scale", "%d%%" % (100 * scale), "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
    width, height = (int(v) * scale for v in size.stdout.split())
    return width, height, [rgb[i:i + 3] for i in range(0, len(rgb), 3)]


def sixel_image(stream):
    start = stream.rfind(b"\x1bP")
    if start < 0:
        fail("no sixel image was written")
    return stream[start:stream.index(b"\x1b\\", start) + 2]


def kitty_png(stream):
    chunks = re.findall(rb"\x1b_G([^;]*);([^\x1b]*)\x1b\\", stream)
    chunks = [c for c in chunks if b"i=31" not in c[0]]  # the query sent first
    if not chunks or b"f=100" not in chunks[0][0]:
        fail("no kitty image of a PNG file was written")
    for number, (keys, payload) in enumerate(chunks):
        more = b"m=1" in keys
        if more != (number + 1 < len(chunks)) or len(payload) > 4096 or (more and len(payload) % 4):
            fail("kitty chunk %d is not as the protocol says: %r" % (number, keys))
    return base64.b64decode(b"".join(payload for _, payload in chunks))


def same_pixels(decoded, expected, tolerance):
    if decoded[:2] != expected[:2]:
        fail("decoded %dx%d, expected %dx%d" % (decoded[:2] + expected[:2]))
    wrong = sum(1 for a, b in zip(decoded[2], expected[2]) if max(abs(x - y) for x, y in zip(a, b)) > tolerance)
    if wrong:
        fail("%d pixels differ" % wrong)


def near(a, b):
    return max(abs(x - y) for x, y in zip(a, b)) <= SIXEL_TOLERANCE


def colours_kept(shown, png):
    lost = [c.hex() for c in set(pixels(png)[2]) if not any(near(c, d) for d in set(shown))]
    if lost:
        fail("colours of the picture not shown: %s" % lost)


def contains(window, picture):
    """Whether the picture is in the window, every pixel within the tolerance."""
    width, height, shown = window
    inner_width, inner_height, wanted = picture
    rows = [b"".join(wanted[y * inner_width:(y + 1) * inner_width]) for y in range(inner_height)]
    lines = [b"".join(shown[y * width:(y + 1) * width]) for y in range(height)]
    for top in range(height - inner_height + 1):
        for left in range(width - inner_width + 1):
            if all(near_bytes(lines[top + y][3 * left:3 * (left + inner_width)], rows[y]) for y in range(inner_height)):
                return True
    return False


def near_bytes(a, b):
    return a == b or all(abs(x - y) <= SIXEL_TOLERANCE for x, y in zip(a, b))


def main(kind, stream_path, png, *sizes):
    if kind == "only":
        allowed = set(pixels(png)[2])
        border = int(sizes[0])
        width, height, shown = pixels(stream_path)
        inside = {shown[y * width + x] for y in range(border, height - border) for x in range(border, width - border)}
        foreign = {c for c in inside if not any(near(c, d) for d in allowed)}
        if foreign:
            fail("colours on the window that the picture lacks: %s" % sorted(c.hex() for c in foreign))
        return
    if kind in ("screen", "window"):
        window = pixels(stream_path)
        colours_kept(window[2], png)
        if kind == "window" and not contains(window, pixels(png)):
            fail("the picture is not shown 1:1 on the window")
        return
    stream = open(stream_path, "rb").read()
    with tempfile.NamedTemporaryFile(suffix="." + ("png" if kind == "kitty" else "six")) as image:
        data = kitty_png(stream) if kind == "kitty" else sixel_image(stream)
        image.write(data)
        image.flush()
        decoded = pixels(image.name)
        expected = pixels(png, int(sizes[0])) if kind != "shrunk" else None
        if kind == "kitty":
            same_pixels(decoded, expected, 0)
            return
        registers = re.findall(rb"#(\d+);2;(\d+);(\d+);(\d+)", data)
        colours = set(pixels(png)[2])
        if len(registers) != len(colours):
            fail("%d colour registers for the %d colours of the picture" % (len(registers), len(colours)))
        if kind == "sixel":
            same_pixels(decoded, expected, SIXEL_TOLERANCE)
            return
        if decoded[:2] != (int(sizes[0]), int(sizes[1])):
            fail("shrunk to %dx%d, expected %sx%s" % (decoded[:2] + sizes))
        colours_kept(decoded[2], png)


main(*sys.argv[1:])
