#!/usr/bin/env python3
"""Reference scale factors of the orthographic and the azimuthal equidistant
on the ellipsoid, from PROJ's own forward (proj -f %.10f) by central
differences: k along the parallel, h along the meridian, s the areal scale.
The step (1e-5 rad, about 64 m) and the printed 1e-10 m keep the difference
error near 1e-11; the truncation error of the central difference is below
1e-10 for these smooth maps away from the limb and the antipode. The azimuthal equidistant's centre itself is left out: its
forward is good to micrometres absolute, which limits a difference over the
engine's 1.5e-5 rad steps there to about 1e-8 (the engine test checks the
centre separately).

Writes engine/tests/data/ellipsoid_scales.tsv:
  command, lon, lat, E, N, k, h, s  (same columns as the families' tables).
Run once where PROJ's command-line tools are installed; the tests read only
the recorded file."""
import math
import subprocess
import sys

CASES = [
    ("+a=6378137 +rf=298.257222101 +proj=ortho +lat_0=45 +lon_0=5",
     6378137.0, 1 / 298.257222101,
     [(5, 45), (20, 50), (-10, 30), (30, 70), (5, 10), (40, 45)]),
    ("+proj=aeqd +lat_0=40 +lon_0=-100 +ellps=WGS84",
     6378137.0, 1 / 298.257223563,
     [(-80, 45), (-120, 30), (-60, 10), (-100, 80), (-140, -20), (-99, 41)]),
]
STEP = 1e-5  # radians


def proj(pstr, pts):
    text = "".join(f"{lon:.15f} {lat:.15f}\n" for lon, lat in pts)
    out = subprocess.run(["proj", "-f", "%.10f"] + pstr.split(), input=text,
                         capture_output=True, text=True, check=True).stdout
    return [tuple(float(v) for v in line.split()[:2]) for line in out.splitlines()]


def main():
    rows = ["# made by tools/refdata/ellipsoid_scales.py: PROJ forward, central differences\n",
            "# command\tlon\tlat\tE\tN\tk\th\ts\n"]
    d = math.degrees(STEP)
    for pstr, a, f, pts in CASES:
        e2 = f * (2 - f)
        for lon, lat in pts:
            q = proj(pstr, [(lon, lat), (lon + d, lat), (lon - d, lat),
                            (lon, lat + d), (lon, lat - d)])
            (E, N), pl, ml, pp, mp = q
            el = ((pl[0] - ml[0]) / (2 * STEP), (pl[1] - ml[1]) / (2 * STEP))
            ep = ((pp[0] - mp[0]) / (2 * STEP), (pp[1] - mp[1]) / (2 * STEP))
            phi = math.radians(lat)
            w = math.sqrt(1 - e2 * math.sin(phi) ** 2)
            Nr = a / w
            Mr = a * (1 - e2) / w ** 3
            k = math.hypot(*el) / (Nr * math.cos(phi))
            h = math.hypot(*ep) / Mr
            s = abs(el[0] * ep[1] - el[1] * ep[0]) / (Nr * math.cos(phi) * Mr)
            rows.append(f"{pstr}\t{lon:.12f}\t{lat:.12f}\t{E:.10f}\t{N:.10f}\t"
                        f"{k:.13f}\t{h:.13f}\t{s:.13f}\n")
    sys.stdout.writelines(rows)


if __name__ == "__main__":
    main()
