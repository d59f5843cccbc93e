#!/usr/bin/env python3
"""Makes samples/fine_2d.dgn: samples/sample_2d.dgn with working units of
master units "m" and sub-units "mm", 1000 mm per m and 10000 design units
per mm, so a design unit is 0.1 um: fine enough that data points placed at a
map scale of 1:2000 resolve 0.2 mm on the ground (the control-point tests).

The settings element's 32-bit words (two little-endian 16-bit halves, high
half first) at byte 1108 (the design's extent in master units, 2^32 - 1 over
the design units per master unit), 1112 (sub-units per master unit) and 1116
(design units per sub-unit); the unit names at 1120 and 1122 stay.

    python3 tools/samples/make_fine_dgn.py
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parents[2]
src = bytearray((root / "samples" / "sample_2d.dgn").read_bytes())


def put(at, value):
    struct.pack_into("<HH", src, at, value >> 16, value & 0xFFFF)


SUB_PER_MASTER, UOR_PER_SUB = 1000, 10000
put(1108, 4294967295 // (SUB_PER_MASTER * UOR_PER_SUB))
put(1112, SUB_PER_MASTER)
put(1116, UOR_PER_SUB)
assert bytes(src[1120:1124]) == b"m\x00mm"
(root / "samples" / "fine_2d.dgn").write_bytes(bytes(src))
