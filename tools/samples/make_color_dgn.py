#!/usr/bin/env python3
"""Makes samples/sample_2d_color.dgn: samples/sample_2d.dgn with a colour-table
element (type 5, level 1) before its end-of-design word.

The element holds 434 words after its 4-byte head (872 bytes); its 768 bytes
of RGB triplets begin 834 bytes before the element's end, at byte 38, after a
16-bit screen word at 36. Colour c is (c, 255 - c, 37 * c mod 256), so every
entry differs from the default table's and from its neighbours.

    python3 tools/samples/make_color_dgn.py
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
src = (root / "samples" / "sample_2d.dgn").read_bytes()

pos = 0
while pos + 4 <= len(src):
    w0, words = struct.unpack_from("<HH", src, pos)
    if w0 == 0xFFFF:
        break
    pos += 4 + 2 * words
else:
    raise SystemExit("no end-of-design word")

words = 434
elem = bytearray(4 + 2 * words)
struct.pack_into("<HH", elem, 0, (5 << 8) | 1, words)
table_at = len(elem) - 834
assert table_at == 38
for c in range(256):
    elem[table_at + 3 * c: table_at + 3 * c + 3] = bytes((c, 255 - c, (37 * c) % 256))

out = src[:pos] + bytes(elem) + src[pos:]
(root / "samples" / "sample_2d_color.dgn").write_bytes(out)
