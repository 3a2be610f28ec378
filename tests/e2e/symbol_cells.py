"""Reads a tmux pane captured with its colours (capture-pane -p -e) as cells
and checks a picture drawn there in block symbols.

  symbol_cells.py CAPTURE ROWS   fails when a block symbol has one colour
                                 for both its halves (its shape, a line,
                                 cannot be seen), or when one of the ROWS
                                 rows of the picture lacks the frame's left
                                 or right line
"""
import re
import sys

BLOCKS = {chr(c) for c in range(0x2580, 0x25A0)}
SGR = re.compile(r"\x1b\[([0-9;]*)m")


def colours_after(parameters, fg, bg, bold):
    values = [int(v) if v else 0 for v in parameters.split(";")]
    i = 0
    while i < len(values):
        v = values[i]
        if v == 0:
            fg, bg, bold = "default", "default", False
        elif v == 1:
            bold = True
        elif v == 22:
            bold = False
        elif 30 <= v <= 37 or 90 <= v <= 97:
            fg = v
        elif v == 39:
            fg = "default"
        elif 40 <= v <= 47 or 100 <= v <= 107:
            bg = v - 10
        elif v == 49:
            bg = "default"
        elif v in (38, 48):
            width = 3 if values[i + 1] == 5 else 5
            colour = tuple(values[i + 1:i + width])
            if v == 38:
                fg = colour
            else:
                bg = colour
            i += width - 1
        i += 1
    return fg, bg, bold


def cells(capture):
    """Rows of (glyph, fg, bg), the colours as the terminal shows them."""
    fg, bg, bold = "default", "default", False
    rows = []
    for line in capture.split("\n"):
        row = []
        at = 0
        for match in SGR.finditer(line):
            row += [(c, fg, bg, bold) for c in line[at:match.start()]]
            fg, bg, bold = colours_after(match.group(1), fg, bg, bold)
            at = match.end()
        row += [(c, fg, bg, bold) for c in line[at:]]
        # With eight colours a bold dark foreground is shown bright.
        rows.append([(c, f + 60 if b and isinstance(f, int) and f < 38 else f, g) for c, f, g, b in row])
    return rows


def main(path, expected_rows):
    with open(path, encoding="utf-8") as capture:
        rows = cells(capture.read())
    hidden = [(r + 1, c + 1) for r, row in enumerate(rows) for c, (glyph, fg, bg) in enumerate(row)
              if glyph in BLOCKS and glyph != "\u2588" and fg == bg]
    if hidden:
        sys.exit("FAIL: %d block symbols with one colour for both halves, first at row %d column %d"
                 % ((len(hidden),) + hidden[0]))
    picture = [row for row in rows if any(glyph in BLOCKS for glyph, _, _ in row)]
    if len(picture) != expected_rows:
        sys.exit("FAIL: %d rows of block symbols, not %d" % (len(picture), expected_rows))
    for number, row in enumerate(picture, 1):
        drawn = [c for c, (glyph, _, _) in enumerate(row) if glyph != " "]
        left, right = drawn[0], drawn[-1]
        if row[left][0] not in BLOCKS or row[right][0] not in BLOCKS:
            sys.exit("FAIL: row %d of the picture has no frame line at its edge" % number)
    print("%d rows of block symbols, every line shown" % len(picture))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
