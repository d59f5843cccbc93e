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


def case_rows(name, args, pts, surface, scales=True, no_scale_below=0.0):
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
        if (n is not None and scales and all(v is not None for v in n) and abs(la) + 2 * dd < 90
                and abs(la) >= no_scale_below):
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
             [-85, -67.5, -60.5, -37.2, -5, 0, 0.25, 12.5, 45, 62.5, 66, 71.3, 78, 89])


def near(lon0, lat0, dlons, dlats):
    return [(lon0 + dl, max(-89.5, min(89.5, lat0 + dp))) for dp in dlats for dl in dlons]


def main():
    os.makedirs(OUT, exist_ok=True)
    write("cyl_eqr.tsv", "equirectangular, sphere R=6371000", [
        ("plate", RS + " +proj=eqc +lon_0=0", WORLD, SPH),
        ("stp30", RS + " +proj=eqc +lat_ts=30 +lon_0=-60 +lat_0=10", WORLD, SPH),
        ("stp_s45", RS + " +proj=eqc +lat_ts=-45 +lon_0=100 +lat_0=-20", WORLD, SPH),
    ])
    write("miller_cyl.tsv", "Miller cylindrical, sphere R=6371000", [
        ("greenwich", RS + " +proj=mill +lon_0=0", WORLD, SPH),
        ("lon0_m100", RS + " +proj=mill +lon_0=-100", WORLD, SPH),
    ])
    write("vdg.tsv", "Van der Grinten, sphere R=6371000", [
        # PROJ's vandg evaluates Snyder's formulas as printed, which cancel
        # near the central meridian and the equator (5.7 mm off at 0.5 degrees
        # from the meridian at 5 S; y 0.1 mm off at 0.01 degrees of latitude):
        # those points are in vdg_hp.tsv instead.
        ("greenwich", RS + " +proj=vandg +lon_0=0", vdg_far(WORLD, 0), SPH),
        ("lon0_150", RS + " +proj=vandg +lon_0=150", vdg_far(WORLD, 150), SPH),
    ])
    with open(os.path.join(OUT, "vdg_hp.tsv"), "w") as f:
        f.write("# Van der Grinten near the central meridian and the equator, sphere R=6371000,\n"
                "# lon0 = 0: Snyder 1987 eqs. 29-1 to 29-9 as printed, evaluated in 60-digit decimal\n"
                "# arithmetic by tools/refdata/projB.py (where PROJ's double evaluation cancels)\n")
        f.write("# case\tlon\tlat\tx\ty\tk\th\ts\tcommand\n")
        for r in vdg_hp_rows([(lo, la) for lo in (-179, -60, -1.5, -0.5, -0.01, 0, 0.001, 0.5, 1.9, 30)
                              for la in (-85, -45, -5, -1, -0.01, 0, 1e-6, 0.01, 0.25, 1.5, 37, 88)]):
            f.write("\t".join(r) + "\n")
    write("mollweide.tsv", "Mollweide, sphere R=6371000", [
        # Not the poles themselves: PROJ's moll leaves x 20 m off there.
        ("greenwich", RS + " +proj=moll +lon_0=0", WORLD + [(10, 89.9), (-20, -89.99)], SPH),
        ("lon0_m70", RS + " +proj=moll +lon_0=-70", WORLD, SPH),
    ])
    write("eckert_iv.tsv", "Eckert IV, sphere R=6371000", [
        ("greenwich", RS + " +proj=eck4 +lon_0=0", WORLD + [(10, 89.9), (-20, -89.99), (0, 90), (33, -90)], SPH),
        ("lon0_m70", RS + " +proj=eck4 +lon_0=-70", WORLD, SPH),
    ])
    write("robin.tsv", "Robinson, sphere R=6371000", [
        ("nodes", RS + " +proj=robin +lon_0=0",
         grid([-179, -100, -30, 0, 45, 120, 179.9], [5 * i for i in range(-18, 19)]), SPH),
        # Between the tabulated parallels the two interpolations differ; within
        # 62 degrees by metres, nearer the poles by kilometres (not compared).
        ("between", RS + " +proj=robin +lon_0=20",
         grid([-179, -135.5, -90, -45.25, -10, 0, 0.5, 30, 77.7, 120, 179.5],
              [-62, -52.5, -37.2, -22, -7, -2.5, 0.25, 12.5, 33, 47, 57.3]), SPH),
    ])
    write("sinusoidal.tsv", "sinusoidal, ellipsoid GRS80 and sphere R=6371000", [
        ("grs80", GRS80 + " +proj=sinu +lon_0=0", WORLD, ELL),
        ("grs80_m90", GRS80 + " +proj=sinu +lon_0=-90", WORLD, ELL),
        ("sphere", RS + " +proj=sinu +lon_0=30", WORLD, SPH),
    ])
    hemi = lambda lon0, lat0: near(lon0, lat0, [-120, -89, -60, -25, -3, 0, 4, 33, 70, 89, 120],
                                   [-100, -80, -45, -10, 0, 7, 30, 60, 85])
    write("ortho.tsv", "orthographic, ellipsoid GRS80 and sphere R=6371000", [
        ("grs80_45n", GRS80 + " +proj=ortho +lat_0=45 +lon_0=5", hemi(5, 45), ELL, False),
        ("grs80_30s", GRS80 + " +proj=ortho +lat_0=-30 +lon_0=-60", hemi(-60, -30), ELL, False),
        ("grs80_equator", GRS80 + " +proj=ortho +lat_0=0 +lon_0=100", hemi(100, 0), ELL, False),
        ("grs80_north_pole", GRS80 + " +proj=ortho +lat_0=90 +lon_0=0",
         grid([-170, -90, 0, 45, 135], [89.5, 80, 45, 10, 0.5, -0.5, -30]), ELL, False),
        ("sphere_40n", RS + " +proj=ortho +lat_0=40 +lon_0=-100", hemi(-100, 40), SPH),
    ])
    # Gnomonic: points within 80 degrees of the centre (beyond, the scale
    # factors run to 1e4 and more and differences lose digits), and points
    # past 90 degrees, which have no image.
    write("gnomon.tsv", "gnomonic, sphere R=6371000", [
        ("oblique_40n", RS + " +proj=gnom +lat_0=40 +lon_0=10", gnom_pts(hemi(10, 40), 10, 40), SPH),
        ("equator", RS + " +proj=gnom +lat_0=0 +lon_0=-45", gnom_pts(hemi(-45, 0), -45, 0), SPH),
        ("south_pole", RS + " +proj=gnom +lat_0=-90 +lon_0=0",
         grid([-170, -90, 0, 45, 135], [-89.5, -80, -45, -10, 0.5, 30]), SPH),
    ])
    conic_pts = lambda lon0, lats: near(lon0, 0, [-150, -100, -45, -7, 0, 12, 60, 110, 170], lats)
    write("conic.tsv", "equidistant conic, ellipsoid GRS80", [
        ("usa", GRS80 + " +proj=eqdc +lat_1=20 +lat_2=60 +lat_0=40 +lon_0=-96",
         conic_pts(-96, [-60, -20, 0, 15, 33.3, 50, 71, 85]), ELL),
        ("south", GRS80 + " +proj=eqdc +lat_1=-10 +lat_2=-40 +lat_0=-25 +lon_0=130",
         conic_pts(130, [-85, -60, -35, -20, -5, 10, 40]), ELL),
        ("one_parallel", GRS80 + " +proj=eqdc +lat_1=45 +lat_2=45 +lat_0=30 +lon_0=10",
         conic_pts(10, [-40, 0, 30, 45, 60, 80]), ELL),
    ])
    write("bonne.tsv", "Bonne, ellipsoid GRS80", [
        ("lat45", GRS80 + " +proj=bonne +lat_1=45 +lon_0=10", WORLD, ELL),
        ("lat_s30", GRS80 + " +proj=bonne +lat_1=-30 +lon_0=-60", WORLD, ELL),
        ("werner", GRS80 + " +proj=bonne +lat_1=90 +lon_0=0",
         grid([-179, -120, -45, 0, 30, 100, 170], [-85, -45, 0, 30, 60, 80]), ELL),
    ])
    a0 = 53 + 18 / 60 + 56.9537 / 3600
    write("rso.tsv", "rectified skew orthomorphic (PROJ omerc, variant B, gamma = skew angle at the centre)", [
        ("borneo", "+proj=omerc +lat_0=4 +lonc=115 +alpha=%.12f +gamma=%.15f +k_0=1 +a=6377298.556 +rf=300.8017"
         % (a0, math.degrees(skew_angle((lambda f: f * (2 - f))(1 / 300.8017), 4, a0))), near(115, 4, [-12, -6, -1, 0, 2.5, 7, 13], [-10, -4, 0, 1.5, 6, 12, 18]),
         ("ellipsoid", 6377298.556, (lambda f: f * (2 - f))(1 / 300.8017))),
        ("south", GRS80 + " +proj=omerc +lat_0=-20 +lonc=140 +alpha=-30 +gamma=%.15f +k_0=1"
         % math.degrees(skew_angle(E2_GRS80, -20, -30)),
         near(140, -20, [-15, -5, 0, 3, 9, 16], [-15, -6, 0, 4, 12]), ELL),
        ("alpha_120", GRS80 + " +proj=omerc +lat_0=35 +lonc=-20 +alpha=120 +gamma=%.15f +k_0=1"
         % math.degrees(skew_angle(E2_GRS80, 35, 120)),
         near(-20, 35, [-15, -5, 0, 3, 9, 16], [-15, -6, 0, 4, 12]), ELL),
    ])


def gnom_pts(pts, lon0, lat0):
    def dist(lo, la):
        p, p0, dl = math.radians(la), math.radians(lat0), math.radians(lo - lon0)
        return math.degrees(math.acos(max(-1, min(1, math.sin(p) * math.sin(p0) +
                                              math.cos(p) * math.cos(p0) * math.cos(dl)))))
    return [(lo, la) for lo, la in pts if dist(lo, la) <= 80 or dist(lo, la) > 90.5]


def vdg_far(pts, lon0):
    return [(lo, la) for lo, la in pts
            if abs(la) >= 2 and abs((lo - lon0 + 180) % 360 - 180) >= 2]


def vdg_hp_rows(pts):
    """Snyder 1987 eqs. 29-1 to 29-9 as printed, in 60-digit decimal arithmetic;
    k, h, s from fourth-order central differences of the same (step 1e-12 rad)."""
    from decimal import Decimal, getcontext
    getcontext().prec = 60
    PI = Decimal("3.14159265358979323846264338327950288419716939937510582097494")

    def fwd(dl, phi):
        if phi == 0:
            return dl, Decimal(0)
        s = 2 * abs(phi) / PI
        if dl == 0:
            y = PI * s / (1 + (1 - s * s).sqrt())
            return Decimal(0), (y if phi > 0 else -y)
        c = (1 - s * s).sqrt()
        G = c / (s + c - 1)
        P = G * (2 / s - 1)
        A = abs(PI / dl - dl / PI) / 2
        Q = A * A + G
        P2, A2 = P * P, A * A
        x = PI * (A * (G - P2) + (A2 * (G - P2) ** 2 - (P2 + A2) * (G * G - P2)).sqrt()) / (P2 + A2)
        y = PI * (P * Q - A * ((A2 + 1) * (P2 + A2) - Q * Q).sqrt()) / (P2 + A2)
        return (x if dl > 0 else -x), (y if phi > 0 else -y)

    h = Decimal("1e-12")

    def der(f):
        a, b, c, d = f(2 * h), f(h), f(-h), f(-2 * h)
        return [(-a[j] + 8 * b[j] - 8 * c[j] + d[j]) / (12 * h) for j in (0, 1)]

    rows = []
    for lo, la in pts:
        dl = Decimal(repr(lo)) * PI / 180
        phi = Decimal(repr(la)) * PI / 180
        x, y = fwd(dl, phi)
        ks = ["", "", ""]
        if abs(la) < 89 and abs(lo) < 179:
            xl, yl = der(lambda t: fwd(dl + t, phi))
            xp, yp = der(lambda t: fwd(dl, phi + t))
            par = math.cos(float(phi))
            k = math.hypot(float(xl), float(yl)) / par
            hh = math.hypot(float(xp), float(yp))
            ss = abs(float(xl * yp - xp * yl)) / par
            ks = ["%.15g" % k, "%.15g" % hh, "%.15g" % ss]
        rows.append(["snyder_hp", "%.12g" % lo, "%.12g" % la, "%.10f" % float(x * 6371000),
                     "%.10f" % float(y * 6371000)] + ks +
                    ["Snyder (29-1)-(29-9), 60-digit decimal, R=6371000, lon0=0"])
    return rows


def skew_angle(e2, latc, az):
    """gamma0 = asin(sin az / D), Snyder 1987 eqs. 9-26, 9-28, 9-32."""
    p, a = math.radians(latc), math.radians(az)
    B = math.sqrt(1 + e2 * math.cos(p) ** 4 / (1 - e2))
    D = B * math.sqrt(1 - e2) / (math.cos(p) * math.sqrt(1 - e2 * math.sin(p) ** 2))
    return math.asin(math.sin(a) / max(D, 1.0))


if __name__ == "__main__":
    main()
