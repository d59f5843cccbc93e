#!/usr/bin/env python3
"""Reference points for the projection engine's dispatcher, end to end from
the coordinate-system record (constants, forward with plane scaling, false
origin).

Runs PROJ's `proj` (Debian proj-bin) once per case and writes
engine/tests/data/engine_ref.tsv (and, with cs2cs, the geocentric
coordinates of engine_geocent.tsv; with GeographicLib's GeodSolve the
geodesics of engine_geodesic.tsv). Each row: case name, lon and lat in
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
    # One case per further family the dispatcher serves.
    ("ups_n", "+proj=stere +lat_0=90 +lat_ts=90 +lon_0=0 +k=0.994 +x_0=2000000 +y_0=2000000 "
     "+ellps=WGS84", [(0, 90), (-45.0, 80.0), (120.0, 65.0)]),
    ("stere_obl", "+proj=stere +lat_0=-35 +lon_0=145 +k=1 +ellps=GRS80",
     [(145, -35), (151.2, -33.9), (138.6, -42.0)]),
    ("eqc", "+proj=eqc +lon_0=10 +R=6371000", [(10, 0), (-50.0, 60.0), (170.0, -30.0)]),
    ("eqc_ts30", "+proj=eqc +lat_ts=30 +lon_0=0 +R=6371000", [(0, 0), (-50.0, 60.0)]),
    ("poly", "+proj=poly +lat_0=30 +lon_0=-96 +ellps=clrk66", [(-96, 30), (-75.0, 40.0), (-120.0, 20.0)]),
    ("omerc", "+proj=omerc +no_uoff +lat_0=45 +lonc=10 +alpha=30 +gamma=30 +k=1 +ellps=WGS84",
     [(10, 45), (12.0, 47.0), (5.0, 43.0)]),
    ("omerc_2pt", "+proj=omerc +no_uoff +lat_0=40 +lat_1=47.5 +lon_1=-122.3 +lat_2=25.7 "
     "+lon_2=-80.2 +k=0.9996 +ellps=clrk66", [(-100, 40), (-110.0, 45.0), (-90.0, 35.0)]),
    # The state plane oblique zone (Alaska 1, NAD 83), metres.
    ("omerc_ak1", "+proj=omerc +no_uoff +lat_0=57 +lonc=-133.6666666666667 +alpha=323.1301023611111 "
     "+gamma=323.1301023611111 +k=0.9999 +x_0=5000000 +y_0=-5000000 +ellps=GRS80",
     [(-133.6666666666667, 57), (-135.0, 58.0), (-131.0, 55.5)]),
    ("vandg", "+proj=vandg +lon_0=0 +R=6371000", [(0, 0), (45.0, 40.0), (-120.0, -60.0)]),
    ("aeqd", "+proj=aeqd +lat_0=40 +lon_0=-100 +ellps=WGS84", [(-100, 40), (-75.0, 45.0), (0.0, 10.0)]),
    ("ortho", "+proj=ortho +lat_0=45 +lon_0=10 +ellps=GRS80", [(10, 45), (30.0, 50.0), (-20.0, 20.0)]),
    ("gnom", "+proj=gnom +lat_0=40 +lon_0=-100 +R=6371000", [(-100, 40), (-75.0, 45.0), (-130.0, 20.0)]),
    ("cass", "+proj=cass +lat_0=52 +lon_0=13.6 +x_0=40000 +y_0=10000 +ellps=bessel",
     [(13.6, 52), (14.5, 53.0), (12.0, 51.0)]),
    ("sinu", "+proj=sinu +lon_0=-90 +ellps=GRS80", [(-90, 0), (-60.0, 45.0), (150.0, -70.0)]),
    ("laea", "+proj=laea +lat_0=52 +lon_0=10 +x_0=4321000 +y_0=3210000 +ellps=GRS80",
     [(10, 52), (-5.0, 40.0), (30.0, 65.0)]),
    ("mill", "+proj=mill +lon_0=-100 +R=6371000", [(-100, 0), (-60.0, 45.0), (150.0, -70.0)]),
    ("bonne", "+proj=bonne +lat_1=45 +lon_0=0 +ellps=GRS80", [(0, 45), (20.0, 60.0), (-40.0, 10.0)]),
    ("eqdc", "+proj=eqdc +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 +ellps=GRS80",
     [(-96, 23), (-75.0, 40.0), (-120.0, 48.0)]),
    ("eck4", "+proj=eck4 +lon_0=-70 +R=6371000", [(-70, 0), (-30.0, 45.0), (100.0, -70.0)]),
]


# Geocentric coordinates of geographic points (lon, lat, h).
GEOCENT_CMD = ["cs2cs", "-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=geocent",
               "+ellps=WGS84"]
GEOCENT_PTS = [(0.0, 0.0, 0.0), (7.5, 46.9, 550.0), (-122.4, 37.8, -30.0), (140.0, -89.0, 1000.0)]
GEOCENT_OUT = os.path.join(os.path.dirname(OUT), "engine_geocent.tsv")


def geocent():
    inp = "".join(f"{lon!r} {lat!r} {h!r}\n" for lon, lat, h in GEOCENT_PTS)
    res = subprocess.run(GEOCENT_CMD, input=inp, capture_output=True, text=True, check=True)
    with open(GEOCENT_OUT, "w") as f:
        f.write("# lon\tlat\th\tX\tY\tZ\tcommand (input: lon lat h on stdin)\n")
        for (lon, lat, h), line in zip(GEOCENT_PTS, res.stdout.strip().splitlines()):
            x, y, z = line.split()
            f.write(f"{lon!r}\t{lat!r}\t{h!r}\t{x}\t{y}\t{z}\t{' '.join(GEOCENT_CMD)}\n")


# Inverse geodesics on WGS 84 (GeographicLib's GeodSolve).
GEOD_CMD = ["GeodSolve", "-i", "-p", "9"]
GEOD_PAIRS = [(40.6, -73.8, 49.01666667, 2.55), (-33.9, 151.2, 51.47, -0.45),
              (0.0, 0.0, 0.5, 179.5)]
GEOD_OUT = os.path.join(os.path.dirname(OUT), "engine_geodesic.tsv")


def geodesics():
    inp = "".join(f"{a!r} {b!r} {c!r} {d!r}\n" for a, b, c, d in GEOD_PAIRS)
    res = subprocess.run(GEOD_CMD, input=inp, capture_output=True, text=True, check=True)
    with open(GEOD_OUT, "w") as f:
        f.write("# lat1\tlon1\tlat2\tlon2\tazi1\tazi2\ts12\tcommand (input: lat1 lon1 lat2 lon2)\n")
        for (a, b, c, d), line in zip(GEOD_PAIRS, res.stdout.strip().splitlines()):
            z1, z2, s12 = line.split()
            f.write(f"{a!r}\t{b!r}\t{c!r}\t{d!r}\t{z1}\t{z2}\t{s12}\t{' '.join(GEOD_CMD)}\n")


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
    geocent()
    geodesics()


if __name__ == "__main__":
    main()
