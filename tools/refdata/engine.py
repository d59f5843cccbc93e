#!/usr/bin/env python3
"""Reference points for the projection engine's dispatcher, end to end from
the coordinate-system record (constants, forward with plane scaling, false
origin).

Runs PROJ's `proj` (Debian proj-bin) once per case and writes
engine/tests/data/engine_ref.tsv. Each row: case name, lon and lat in
degrees, E and N in metres as printed by the tool, and the exact command
that produced it.

Usage: tools/refdata/engine.py   (from the repository root)
"""
import os
import subprocess

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "engine", "tests", "data", "engine_ref.tsv")

CASES = [
    # UTM zone 33 north, WGS 84 (transverse Mercator, zone system).
    ("utm33", "+proj=utm +zone=33 +ellps=WGS84",
     [(15, 0.5), (12.1, 47.3), (17.9, 61.0), (9.0, 70.0), (21.0, -5.0)]),
    # NAD 83 California zone 3 (Lambert conformal conic, two parallels), metres.
    ("spcs_ca3", "+proj=lcc +lat_1=38.43333333333333 +lat_2=37.06666666666667 +lat_0=36.5 "
     "+lon_0=-120.5 +x_0=2000000 +y_0=500000 +ellps=GRS80",
     [(-120.5, 36.5), (-122.4194, 37.7749), (-119.0, 38.9), (-121.9, 36.6)]),
    # NAD 83 Alabama East (transverse Mercator state plane zone), metres.
    ("spcs_al_e", "+proj=tmerc +lat_0=30.5 +lon_0=-85.83333333333333 +k_0=0.99996 "
     "+x_0=200000 +y_0=0 +ellps=GRS80",
     [(-85.8333333333, 30.5), (-86.3, 33.5), (-85.1, 32.2)]),
    ("merc", "+proj=merc +lon_0=10 +k_0=1 +ellps=WGS84",
     [(10, 0), (-20.5, 45.0), (100.0, -70.0)]),
    ("albers", "+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +x_0=0 +y_0=0 +ellps=GRS80",
     [(-96, 23), (-75.0, 40.0), (-120.0, 48.0)]),
    ("nzmg", "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
     [(173, -41), (174.76, -36.85), (168.3, -46.4)]),
    ("robin", "+proj=robin +lon_0=0 +R=6371000",
     [(0, 0), (45.0, 40.0), (-120.0, -60.0)]),
]


def main():
    rows = []
    for name, pstr, pts in CASES:
        cmd = ["proj", "-f", "%.6f"] + pstr.split()
        inp = "".join(f"{lon!r} {lat!r}\n" for lon, lat in pts)
        res = subprocess.run(cmd, input=inp, capture_output=True, text=True, check=True)
        for (lon, lat), line in zip(pts, res.stdout.strip().splitlines()):
            e, n = line.split()
            rows.append(f"{name}\t{lon!r}\t{lat!r}\t{e}\t{n}\t{' '.join(cmd)}")
    with open(OUT, "w") as f:
        f.write("# case\tlon\tlat\tE\tN\tcommand (input: lon lat in degrees on stdin)\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
