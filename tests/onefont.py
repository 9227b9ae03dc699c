#!/usr/bin/env python3
"""Tells from a window dump made by xwd whether a line of the text
"Ж 8 Н H" (Cyrillic Zhe, a digit, Cyrillic En, Latin H) is drawn in one font:
the four glyphs, found as runs of columns with ink in the rectangle, must
stand on the same baseline and reach the same height, and the Cyrillic and the
Latin letter that look alike must be drawn alike, stem for stem. Exit status 0
when they are, 1 (saying what differs) when they are not.

Usage: onefont.py DUMP.xwd X Y WIDTH HEIGHT"""

import struct
import sys


def ink(path, x, y, width, height):
    """The rectangle's pixels as rows of booleans: True where the colour is
    not that of the rectangle's top left pixel (the background)."""
    data = open(path, "rb").read()
    header = struct.unpack_from(">25I", data)
    header_size, bits_per_pixel, bytes_per_line, colours = header[0], header[11], header[12], header[19]
    if x + width > header[4] or y + height > header[5]:
        sys.exit(f"{path}: {header[4]}x{header[5]} does not hold the rectangle")
    start = header_size + colours * 12
    size = bits_per_pixel // 8

    def pixel(column, row):
        offset = start + (y + row) * bytes_per_line + (x + column) * size
        return data[offset:offset + size]

    background = pixel(0, 0)
    return [[pixel(column, row) != background for column in range(width)] for row in range(height)]


def glyphs(rows):
    """Each glyph's ink, cut to its own box: (top, bottom, rows of booleans)."""
    inked = [any(row[column] for row in rows) for column in range(len(rows[0]))]
    found, column = [], 0
    while column < len(inked):
        if not inked[column]:
            column += 1
            continue
        first = column
        while column < len(inked) and inked[column]:
            column += 1
        lines = [index for index, row in enumerate(rows) if any(row[first:column])]
        found.append((lines[0], lines[-1], [row[first:column] for row in rows[lines[0]:lines[-1] + 1]]))
    return found


found = glyphs(ink(sys.argv[1], *[int(value) for value in sys.argv[2:6]]))
if len(found) != 4:
    sys.exit(f"{len(found)} glyphs where Ж, 8, Н and H were due")
zhe, eight, en, latin_h = found
faults = []
if (zhe[0], zhe[1]) != (eight[0], eight[1]):
    faults.append(f"Ж spans rows {zhe[0]} to {zhe[1]}, 8 rows {eight[0]} to {eight[1]}")
if (en[0], en[1]) != (latin_h[0], latin_h[1]) or en[2] != latin_h[2]:
    faults.append(f"Cyrillic Н ({len(en[2][0])} × {len(en[2])} pixels) and Latin H "
                  f"({len(latin_h[2][0])} × {len(latin_h[2])}) are drawn unlike")
if faults:
    print("; ".join(faults))
    sys.exit(1)
