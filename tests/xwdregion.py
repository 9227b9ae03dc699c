#!/usr/bin/env python3
"""Tells whether two window dumps of xwd show the same pixels in a
rectangle: exit status 0 when they do, 1 with the count of differing pixels
when they do not.

Usage: xwdregion.py FIRST.xwd SECOND.xwd X Y WIDTH HEIGHT"""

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


first, second = sys.argv[1], sys.argv[2]
rectangle = [int(value) for value in sys.argv[3:7]]
a, b = pixels(first, *rectangle), pixels(second, *rectangle)
differing = sum(1 for pixel_a, pixel_b in zip(a, b) if pixel_a != pixel_b)
if differing:
    print(f"{differing} pixels differ")
    sys.exit(1)
