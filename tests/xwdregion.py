#!/usr/bin/env python3
"""Compares rectangles of window dumps made by xwd. With two dumps: exit
status 0 when they show the same pixels in the rectangle, 1 (printing how
many differ) when they do not. With --drawn and one dump: 0 when the
rectangle holds more than one colour, as a painted text does, 1 when it is
all one colour, as a window not yet painted is.

Usage: xwdregion.py FIRST.xwd SECOND.xwd X Y WIDTH HEIGHT
       xwdregion.py --drawn DUMP.xwd X Y WIDTH HEIGHT"""

import struct
import sys


def pixels(path, x, y, width, height):
    data = open(path, "rb").read()
    header = struct.unpack_from(">25I", data)
    header_size, bits_per_pixel, bytes_per_line, colours = header[0], header[11], header[12], header[19]
    image_width, image_height = header[4], header[5]
    if x + width > image_width or y + height > image_height:
        sys.exit(f"{path}: {image_width}x{image_height} does not hold the rectangle")
    start = header_size + colours * 12
    size = bits_per_pixel // 8
    offsets = (start + row * bytes_per_line + (x + column) * size
               for row in range(y, y + height) for column in range(width))
    return [data[offset:offset + size] for offset in offsets]


if sys.argv[1] == "--drawn":
    sys.exit(0 if len(set(pixels(sys.argv[2], *[int(value) for value in sys.argv[3:7]]))) > 1 else 1)
rectangle = [int(value) for value in sys.argv[3:7]]
first, second = pixels(sys.argv[1], *rectangle), pixels(sys.argv[2], *rectangle)
differing = sum(1 for a, b in zip(first, second) if a != b)
if differing:
    print(f"{differing} pixels differ")
    sys.exit(1)
