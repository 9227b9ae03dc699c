#!/usr/bin/env python3
"""Writes a window dump made by xwd (24 or 32 bits a pixel, as a true-colour
X server such as Xvfb gives) as a PNG file.

Usage: xwd-to-png.py DUMP.xwd PICTURE.png"""

import struct
import sys
import zlib

data = open(sys.argv[1], "rb").read()
header = struct.unpack_from(">25I", data)
header_size, width, height = header[0], header[4], header[5]
byte_order, bits_per_pixel, bytes_per_line, colours = header[7], header[11], header[12], header[19]
red_mask, green_mask, blue_mask = header[15], header[16], header[17]
if bits_per_pixel not in (24, 32):
    sys.exit(f"{sys.argv[1]}: {bits_per_pixel} bits a pixel; only true colour can be written")
size = bits_per_pixel // 8
start = header_size + colours * 12


def channel(pixel, mask):
    shift = (mask & -mask).bit_length() - 1
    return (pixel & mask) >> shift


rows = bytearray()
for y in range(height):
    rows.append(0)  # no filter
    line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * size]
    for x in range(0, len(line), size):
        pixel = int.from_bytes(line[x:x + size], "little" if byte_order == 0 else "big")
        rows += bytes((channel(pixel, red_mask), channel(pixel, green_mask), channel(pixel, blue_mask)))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


with open(sys.argv[2], "wb") as picture:
    picture.write(b"\x89PNG\r\n\x1a\n")
    picture.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    picture.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
    picture.write(chunk(b"IEND", b""))
