#!/usr/bin/env python3
"""Reference data for the second projection group of the coordinate-geometry
library, from PROJ's `proj` command-line tool (run once; the tests read only
the files this writes).

Each row: case, longitude and latitude (degrees), PROJ's easting and
northing (metres, false origin 0, scale factor 1), the scale factors k
(parallel), h (meridian) and s (areal) at the point, and the command that
made the row. The scale factors are derived from PROJ's own output: fourth-
order central differences (step 0.005 degrees) of the same command at the eight
neighbouring points, divided by the radii of the named surface (the sphere R,
or the ellipsoid where the library measures against it). A row whose x is
"*" is a point PROJ refuses.

Usage: tools/refdata/projB.py  (writes platform/cg/projB/tests/data/*.tsv)
"""
import math
import os
import subprocess

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "platform", "cg", "projB", "tests", "data")
FMT = "%.10f"
DD = 0.005  # degrees, difference step (exact in decimal input)
D = math.radians(DD)

R_SPHERE = 6371000.0
GRS80 = "+a=6378137 +rf=298.257222101"
A_GRS80 = 6378137.0
E2_GRS80 = (lambda f: f * (2 - f))(1 / 298.257222101)


def run_proj(args, pts):
    text = "".join("%.12f %.12f\n" % (lo, la) for lo, la in pts)
    res = subprocess.run(["proj", "-f", FMT] + args.split(), input=text, capture_output=True,
                         text=True, check=True)
    out = []
    for line in res.stdout.splitlines():
        f = line.split()
        out.append(None if f[0] == "*" else (float(f[0]), float(f[1])))
    assert len(out) == len(pts)
    return out


def radii(surface, lat):
    if surface[0] == "sphere":
        R = surface[1]
        return R, R * math.cos(lat)
    a, e2 = surface[1], surface[2]
    s = math.sin(lat)
    w = 1 - e2 * s * s
    return a * (1 - e2) / (w * math.sqrt(w)), a * math.cos(lat) / math.sqrt(w)


def case_rows(name, args, pts, surface, scales=True):
    rows = []
    fwd = run_proj(args, pts)
    nb = []
    dd = DD
    for lo, la in pts:
        for k in (-2, -1, 1, 2):
            nb.append((lo + k * dd, la))
        for k in (-2, -1, 1, 2):
            nb.append((lo, la + k * dd))
    nbv = run_proj(args, nb) if scales else [None] * len(nb)
    cmd = "echo '%s' | proj -f %s " + args
    for i, (lo, la) in enumerate(pts):
        p = fwd[i]
        c = cmd % ("%.12g %.12g" % (lo, la), FMT)
        if p is None:
            rows.append([name, "%.12g" % lo, "%.12g" % la, "*", "*", "", "", "", c])
            continue
        ks = ["", "", ""]
        n = nbv[8 * i: 8 * i + 8]
        if scales and all(v is not None for v in n) and abs(la) + 2 * dd < 90:
            def der(v, j):
                return (-v[3][j] + 8 * v[2][j] - 8 * v[1][j] + v[0][j]) / (12 * D)
            def der2(v, j):  # second-order estimate, to spot a stencil across the map's edge
                return (v[2][j] - v[1][j]) / (2 * D)
            xl, yl = der(n[0:4], 0), der(n[0:4], 1)
            xp, yp = der(n[4:8], 0), der(n[4:8], 1)
            jump = max(abs(der2(n[0:4], 0) - xl), abs(der2(n[0:4], 1) - yl),
                       abs(der2(n[4:8], 0) - xp), abs(der2(n[4:8], 1) - yp))
            if jump > 1e-3 * max(abs(xl), abs(yl), abs(xp), abs(yp)):
                n = None
        if n is not None and scales and all(v is not None for v in n) and abs(la) + 2 * dd < 90:
            mer, par = radii(surface, math.radians(la))
            k = math.hypot(xl, yl) / par
            h = math.hypot(xp, yp) / mer
            s = abs(xl * yp - xp * yl) / (par * mer)
            ks = ["%.15g" % k, "%.15g" % h, "%.15g" % s]
        rows.append([name, "%.12g" % lo, "%.12g" % la, "%.10f" % p[0], "%.10f" % p[1]] + ks + [c])
    return rows


def grid(lons, lats):
    return [(lo, la) for la in lats for lo in lons]


def write(fname, header, cases):
    rows = []
    for c in cases:
        rows += case_rows(*c)
    path = os.path.join(OUT, fname)
    with open(path, "w") as f:
        f.write("# %s\n" % header)
        f.write("# made by tools/refdata/projB.py with %s\n" %
                subprocess.run(["proj"], capture_output=True, text=True).stderr.splitlines()[0])
        f.write("# case\tlon\tlat\tx\ty\tk\th\ts\tcommand\n")
        for r in rows:
            f.write("\t".join(r) + "\n")


SPH = ("sphere", R_SPHERE)
ELL = ("ellipsoid", A_GRS80, E2_GRS80)
RS = "+R=%.0f" % R_SPHERE

WORLD = grid([-179, -135.5, -90, -45.25, -10, 0, 0.5, 30, 77.7, 120, 179.5],
             [-85, -60.5, -37.2, -5, 0, 0.25, 12.5, 45, 71.3, 89])


def main():
    os.makedirs(OUT, exist_ok=True)
    write("cyl_eqr.tsv", "equirectangular, sphere R=6371000", [
        ("plate", RS + " +proj=eqc +lon_0=0", WORLD, SPH),
        ("stp30", RS + " +proj=eqc +lat_ts=30 +lon_0=-60 +lat_0=10", WORLD, SPH),
        ("stp_s45", RS + " +proj=eqc +lat_ts=-45 +lon_0=100 +lat_0=-20", WORLD, SPH),
    ])


if __name__ == "__main__":
    main()
