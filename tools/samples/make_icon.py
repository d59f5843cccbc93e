#!/usr/bin/env python3
"""Makes qordir/cfg/applic.ico, the icon of the program's form windows: one
16 x 16 image of 32 bits per pixel (a blue square with a white cross, the
sign of a coordinate grid), in the icon file format: the 6-byte directory
head, one 16-byte entry, then the image (a 40-byte bitmap header, the pixels
bottom row first as blue, green, red, alpha, and the 1-bit mask).

    python3 tools/samples/make_icon.py
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
w = h = 16
pixels = bytearray()
for y in range(h):
    for x in range(w):
        white = x in (7, 8) or y in (7, 8)
        pixels += bytes((255, 255, 255, 255)) if white else bytes((160, 64, 0, 255))
mask = bytes(4 * h)  # 16 bits a row, padded to 32: every pixel shown
bmp = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
image = bmp + bytes(pixels) + mask
head = struct.pack("<HHH", 0, 1, 1)
entry = struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 6 + 16)
(root / "qordir" / "cfg" / "applic.ico").write_bytes(head + entry + image)
