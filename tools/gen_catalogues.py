#!/usr/bin/env python3
"""Generate the catalogue parameter files of qordir/cfg/pf from the geodetic
reference tables (shared/data, see its README.md for sources and columns).

    tools/gen_catalogues.py [--data DIR] [--out DIR]

Defaults: --data $QOR_SHARED_DATA, else ../shared/data beside the repository, --out qordir/cfg/pf.
Writes datumell.pf, system.pf, dt.pf, mre.pf, cpx.pf, spcs.pf, satell.pf, vertdatm.pf,
undulatn.pf and mag_mdl.pf in
the parameter-file format (platform/pf/pf_doc.h): TAB-separated records,
typed columns, a trailer line. Output is deterministic: the same tables give
the same files, so a regeneration shows up in a diff only where data changed.

Numbers that the program fixes (and that stored definitions carry):
  ellipsoid 21 the keyed ellipsoid, 22 the Molodensky default (WGS 84);
  datum 0 none, 6 NZGD49, 9 NAD27, 10 NAD83, 11 OSGB36, 26 S-JTSK.
The other numbers follow the fixed order of the lists below and then the
source order, so adding rows to the sources appends numbers; never reorder
the lists, as design files store ellipsoid and datum numbers.
"""

import argparse
import csv
import math
import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Ellipsoids 1..20 (EPSG names), then 21 keyed, 22 WGS 84, then the rest in
# the order of ellipsoids.tsv.
ELLIPSOIDS_FIRST = [
    "Clarke 1866", "Clarke 1880 (RGS)", "Bessel 1841", "International 1924",
    "Airy 1830", "Airy Modified 1849", "Australian National Spheroid",
    "Everest 1830 (1937 Adjustment)", "GRS 1967", "GRS 1980", "Helmert 1906",
    "Hough 1960", "Krassowsky 1940", "WGS 72", "Clarke 1880 (IGN)",
    "Everest 1830 Modified", "Indonesian National Spheroid", "Bessel Modified",
    "GRS 1967 Modified", "Sphere",
]
ELLIPSOID_USER = 21
ELLIPSOID_USER_NAME = "User defined"
ELLIPSOID_MOLODENSKY = 22
ELLIPSOID_MOLODENSKY_NAME = "WGS 84"

# Datums (short names of datums.tsv) 1..27; 6, 9, 10, 11 and 26 are fixed by
# the projection defaults. Then every other "classic" datum by EPSG code.
DATUMS_FIRST = [
    "WGS 84", "WGS 72", "ED50", "Tokyo", "AGD66", "NZGD49", "AGD84", "GDA94",
    "NAD27", "NAD83", "OSGB36", "Pulkovo 1942", "SAD69", "Indian 1975", "DHDN",
    "ETRS89", "NZGD2000", "Old Hawaiian", "Puerto Rico", "American Samoa 1962",
    "Guam 1963", "NAD83(HARN)", "NAD83(CSRS)", "NAD27(76)", "ED87", "S-JTSK",
    "S-JTSK (Ferro)",
]
DATUM_NONE_NAME = "None"
FIXED_DATUMS = {6: ("NZGD49", "International 1924"), 9: ("NAD27", "Clarke 1866"),
                10: ("NAD83", "GRS 1980"), 11: ("OSGB36", "Airy 1830"),
                26: ("S-JTSK", "Bessel 1841")}

# The system catalogue: cs_type, name, class name. List bit 2 is the list of
# the coordinate-system form (every selectable type).
LIST_FORM = 2
SYSTEMS = [
    (0, "None", "none"),
    (1, "Mercator", "CGmerc"),
    (2, "Lambert Conformal Conic", "CGlambert"),
    (3, "Polar Stereographic North", "CGpolar_st_n"),
    (4, "Polar Stereographic South", "CGpolar_st_s"),
    (5, "Equirectangular", "CGcyl_eqr"),
    (6, "Transverse Mercator", "CGt_merc"),
    (7, "Reserved 7", "none"),
    (8, "Universal Transverse Mercator", "CGutm"),
    (9, "Polyhedric", "CGind_phed"),
    (10, "State Plane 1927", "CGspcs27"),
    (11, "Polyconic", "CGpolycon"),
    (12, "Albers Equal Area", "CGalbers"),
    (13, "Oblique Mercator", "CGo_merc"),
    (14, "New Zealand Map Grid", "CGn_zeal"),
    (15, "Van der Grinten", "CGvdg"),
    (16, "Reserved 16", "none"),
    (17, "Geocentric", "CGgeocentric"),
    (18, "Geographic", "CGgeographic"),
    (19, "Azimuthal Equidistant", "CGaz_eq"),
    (20, "Orthographic", "CGortho"),
    (21, "State Plane 1983", "CGspcs83"),
    (22, "Stereographic", "CGstereo"),
    (23, "Gnomonic", "CGgnomon"),
    (24, "Robinson", "CGrobin"),
    (25, "Cassini", "CGcassini"),
    (26, "Sinusoidal", "CGsinusoidal"),
    (27, "Lambert Azimuthal Equal Area", "CGlam_az_eq"),
    (28, "Miller Cylindrical", "CGmiller_cyl"),
    (29, "Bonne", "CGbonne"),
    (30, "UK National Grid", "CGuk_n_grid"),
    (31, "Mollweide", "CGmollweide"),
    (32, "Local Space Rectangular", "CGlsr"),
    (33, "Universal Polar Stereographic", "CGups"),
    (34, "Local Plane", "CGlocal_plane"),
    (35, "Rectified Skew Orthomorphic", "CGrso"),
    (36, "IMW Modified Polyconic", "CGIMWmodPoly"),
    (37, "Oblique Lambert Conformal Conic", "CGo_lam"),
    (38, "Chamberlin Trimetric", "CGchamtri"),
    (39, "Equirectangular Standard Parallel", "CGcyl_eqr_stp"),
    (40, "Perspective", "CGpersp"),
    (41, "Equidistant Conic", "CGconic"),
    (42, "Double Stereographic", "CGstereo3"),
    (43, "Gauss-Kruger", "CGgauss_kruger"),
    (44, "Bipolar Oblique Conic Conformal", "CGbipocc"),
    (45, "Laborde", "CGlaborde"),
    (46, "Eckert IV", "CGeckertIV"),
    (47, "Space Oblique Mercator", "CGsom"),
    (48, "Space Oblique Mercator Satellite", "CGsom_sat"),
    (49, "Krovak", "CGkrovak"),
]
NOT_SELECTABLE = {0, 7, 16}

# Datum-transformation models (the model number of dt_rec).
DT_MODELS = [
    (0, "None", "none"),
    (1, "Bursa-Wolf", "CGbw"),
    (2, "Multiple Regression Equations", "CGmre"),
    (3, "NADCON", "CGnadcon"),
    (4, "Standard Molodensky", "CGmol_std"),
    (5, "Complex Polynomial", "CGcomplexpol"),
    (6, "2-D Conformal Polynomial", "CGconform2"),
    (7, "2-D General Polynomial", "CGpoly2deg"),
    (8, "Canadian National Grid", "CGcnt"),
    (9, "HARN", "CGharn"),
]

# Undulation models: 0 none, 1 constant, 2 the geoid grid of the geoid93
# folder, 3 the EGM96 grid (egm96_15.gtx, public domain, shipped by Debian's
# proj-data) of the egm96 folder.
UNDULATION_MODELS = [
    (0, "None", "none"),
    (1, "Constant undulation", "CGundl_const"),
    (2, "GEOID93 grid", "CGgeoid93"),
    (3, "EGM96 grid", "CGegm96"),
]

# Models of the multiple regression equations (the model numbers 1..8 of the
# old combined code of dt_rec), each with the DMA area and 3-parameter mean
# shift (dma_datum_shifts.tsv) from which its example coefficients are fitted.
# No published regression coefficients are among the reference tables: the
# coefficients are examples, labelled so in the catalogue.
MRE_MODELS = [
    (1, "NAD27 to WGS 84, conterminous US", "NAS-C"),
    (2, "NAD27 to WGS 84, Canada", "NAS-E"),
    (3, "ED50 to WGS 84, western Europe", "EUR-A"),
    (4, "AGD66 to WGS 84, Australia", "AUA"),
    (5, "AGD84 to WGS 84, Australia", "AUG"),
    (6, "SAD69 to WGS 84, South America", "SAN-M"),
    (7, "Tokyo to WGS 84, Japan", "TOY-A"),
    (8, "Tokyo to WGS 84, Korea", "TOY-B"),
]
MRE_DEGREE = 3  # every term U^i V^j with i + j <= 3: 10 terms a set
MRE_GRID = 25   # fit points per axis over the model's area
EXAMPLE_LABEL = "example coefficients, not official"

# Complex polynomials: number, name, terms, origin (x0, y0, metres), and the
# shift, scale change and rotation of the example (a near-identity conformal
# map with small higher terms; no published coefficients are at hand).
CPX_MODELS = [
    (1, "Complex polynomial, degree 4", 5, 500000.0, 5000000.0, (-87.0, -98.0), 1.2e-5, 2.0e-6),
    (2, "Complex polynomial, degree 6", 7, 400000.0, 4000000.0, (-8.0, 160.0), -3.5e-6, -1.0e-6),
]
CPX_SCALE = 1.0e-5  # sx = sy: u, v about +-1 within 100 km of the origin

# Magnetic field models. Numbers are stored in archives: never reorder, only
# append. 0 has no epochs (the archive reader keys "0" in for "no model").
# No name begins with a digit, since the key-in takes a number first.
MAG_MODELS = [
    (0, "none"),
    (1, "IGRF-12"),
    (2, "WMM-2015"),
    (3, "WMM-2015v2"),
    (4, "WMM-2020"),
    (5, "WMM-2025"),
]

NAME_44 = 44  # char[44] of ellip_row and datum_row
NAME_41 = 41  # names of the coordinate-geometry lists
ZONE_NAME = 42  # 44-byte zone rows: i16 zone, then the name
COEF_SET = 21  # coefficient-set names
EPOCH_NAME = 33  # names of the magnetic epochs

# 1927 zones that none of the three zone kinds (TM, LCC, HOM) can express.
SPCS_LEFT_OUT = {
    5400: "Guam: its Guam projection (a modified azimuthal equidistant) is none of "
          "the three zone kinds",
}


def read_tsv(data, name):
    with open(os.path.join(data, name), encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def esc(s):
    s = str(s)
    return (s.replace("\\", "\\\\").replace("\t", "\\t")
             .replace("\n", "\\n").replace("\r", "\\r"))


def num(x):
    """A double as the shortest text that reads back to the same double."""
    return repr(float(x))


class PfWriter:
    def __init__(self, source):
        self.lines = ["# Generated by tools/gen_catalogues.py from " + source + "; do not edit.",
                      "qor-pf\t1"]

    def comment(self, text):
        for line in text.splitlines():
            self.lines.append("# " + line)

    def table(self, name, columns, rows):
        """columns: (name, type word, width or None)."""
        self.lines.append("table\t" + esc(name))
        for cname, ctype, width in columns:
            self.lines.append("column\t%s\t%s%s" % (esc(cname), ctype,
                                                     "\t%d" % width if width else ""))
        for row in rows:
            cells = []
            for (cname, ctype, width), v in zip(columns, row):
                if ctype == "text":
                    if len(str(v).encode("utf-8")) + 1 > width:
                        sys.exit("%s.%s: %r longer than %d" % (name, cname, v, width - 1))
                    cells.append(esc(v))
                elif ctype == "f64":
                    cells.append(num(v))
                else:
                    cells.append(str(int(v)))
            self.lines.append("row\t" + "\t".join(cells))
        self.lines.append("end")

    def write(self, path):
        text = "\n".join(self.lines + ["end-of-file"]) + "\n"
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def unique(names, what):
    seen = set()
    for n in names:
        if n in seen:
            sys.exit("duplicate %s name %r" % (what, n))
        seen.add(n)


def ellipsoids(data):
    rows = read_tsv(data, "ellipsoids.tsv")
    # One row per name: EPSG first; a deprecated EPSG row or a PROJ/GEOTRANS
    # row whose name EPSG already has is left out.
    by_name = {}
    order = []
    for r in rows:
        n = r["name"]
        if n in by_name:
            continue
        dup_live = [x for x in rows if x["name"] == n and x is not r and x["source"] == "EPSG"
                    and x["epsg_deprecated"] != "1"]
        if r["source"] == "EPSG" and r["epsg_deprecated"] == "1" and dup_live:
            continue
        by_name[n] = r
        order.append(n)
    out = []
    numbered = set()
    for i, n in enumerate(ELLIPSOIDS_FIRST, start=1):
        r = by_name[n]
        out.append((i, n, float(r["a_m"]), float(r["inv_f"])))
        numbered.add(n)
    out.append((ELLIPSOID_USER, ELLIPSOID_USER_NAME, 0.0, 0.0))
    r = by_name[ELLIPSOID_MOLODENSKY_NAME]
    out.append((ELLIPSOID_MOLODENSKY, ELLIPSOID_MOLODENSKY_NAME, float(r["a_m"]),
                float(r["inv_f"])))
    numbered.add(ELLIPSOID_MOLODENSKY_NAME)
    nxt = ELLIPSOID_MOLODENSKY + 1
    for n in order:
        if n in numbered:
            continue
        r = by_name[n]
        out.append((nxt, n, float(r["a_m"]), float(r["inv_f"])))
        nxt += 1
    unique([e[1] for e in out], "ellipsoid")
    return out


def datums(data, ellips):
    ell_num = {e[1]: e[0] for e in ellips}
    classic = [d for d in read_tsv(data, "datums.tsv") if d["classic"] == "1"]
    by_name = {d["short_name"]: d for d in classic}
    out = [(0, DATUM_NONE_NAME, ELLIPSOID_USER)]
    done = set()
    for i, n in enumerate(DATUMS_FIRST, start=1):
        out.append((i, n, ell_num[by_name[n]["ellipsoid_name"]]))
        done.add(n)
    nxt = len(DATUMS_FIRST) + 1
    for d in sorted(classic, key=lambda d: int(d["epsg_datum"])):
        if d["short_name"] in done:
            continue
        out.append((nxt, d["short_name"], ell_num[d["ellipsoid_name"]]))
        nxt += 1
    unique([d[1] for d in out], "datum")
    num_name = {e[0]: e[1] for e in ellips}
    for n, (dname, ename) in FIXED_DATUMS.items():
        row = out[n]
        if row[0] != n or row[1] != dname or num_name[row[2]] != ename:
            sys.exit("fixed datum %d is %r on %r, not %s on %s" % (n, row[1], num_name[row[2]],
                                                                  dname, ename))
    return out


def spcs(data, name):
    rows = []
    for r in read_tsv(data, name):
        zone = int(r["zone_num"])
        kind = int(r["kind_code"])
        if name == "spcs27.tsv" and zone in SPCS_LEFT_OUT:
            continue
        if kind not in (0, 1, 2):
            sys.exit("%s zone %d: kind %s has no zone projection" % (name, zone, r["kind"]))
        f = lambda k: float(r[k]) if r[k] != "" else 0.0
        k0 = f("k0") if r["k0"] != "" else 1.0
        if r["ellipsoid_scale"] != "":
            # Michigan 1927 Lambert zones: the ellipsoid enlarged by this
            # factor with its eccentricity kept is the same as the Lambert
            # projection scaled by it, and the scale radius is srf times a.
            if kind != 1 or r["k0"] != "":
                sys.exit("%s zone %d: ellipsoid scale outside a Lambert zone" % (name, zone))
            k0 = float(r["ellipsoid_scale"])
        rows.append((zone, r["zone_name"], kind, f("lon0_deg"), f("lat0_deg"), f("stp1_deg"),
                     f("stp2_deg"), k0, f("false_easting_m"), f("false_northing_m"),
                     f("hom_azimuth_deg")))
    unique([r[1] for r in rows], name + " zone")
    unique([r[0] for r in rows], name + " zone number")
    return rows


def molodensky(lat, lon, a, f, da, df, dx, dy, dz):
    """Standard Molodensky shifts at (lat, lon) degrees, height 0 (DMA TR 8350.2
    eqs. 7-1..7-3): latitude and longitude shifts in arc seconds, height in m."""
    phi, lam = math.radians(lat), math.radians(lon)
    e2 = f * (2 - f)
    sp, cp, sl, cl = math.sin(phi), math.cos(phi), math.sin(lam), math.cos(lam)
    w = math.sqrt(1 - e2 * sp * sp)
    m = a * (1 - e2) / w ** 3
    n = a / w
    dphi = (-dx * sp * cl - dy * sp * sl + dz * cp + da * n * e2 * sp * cp / a
            + df * (m / (1 - f) + n * (1 - f)) * sp * cp) / m
    dlam = (-dx * sl + dy * cl) / (n * cp) if abs(cp) > 1e-12 else 0.0
    dh = dx * cp * cl + dy * cp * sl + dz * sp - da * a / n + df * (1 - f) * n * sp * sp
    k = 180 / math.pi * 3600
    return dphi * k, dlam * k, dh


def solve(mat, rhs):
    """Gaussian elimination with partial pivoting (the normal equations)."""
    n = len(rhs)
    a = [row[:] + [rhs[i]] for i, row in enumerate(mat)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(a[r][c]))
        a[c], a[p] = a[p], a[c]
        for r in range(n):
            if r != c:
                f = a[r][c] / a[c][c]
                for k in range(c, n + 1):
                    a[r][k] -= f * a[c][k]
    return [a[i][n] / a[i][i] for i in range(n)]


def mre_models(data):
    """Rows of the mre table and of mre_coef: per model the centre and K of
    U = K (lat - lat_m), V = K (lon - lon_m) (degrees; K brings the area into
    [-1, 1]) and three sets of least-squares coefficients of the Molodensky
    shift over the area, rounded to 6 significant digits."""
    shifts = {r["geotrans_code"]: r for r in read_tsv(data, "dma_datum_shifts.tsv")}
    terms = [(i, j) for i in range(MRE_DEGREE + 1) for j in range(MRE_DEGREE + 1 - i)]
    models, coefs = [], []
    for num, name, code in MRE_MODELS:
        r = shifts[code]
        south, north = float(r["south_lat"]), min(float(r["north_lat"]), 85.0)
        west, east = float(r["west_lon"]), float(r["east_lon"])
        lat_m, lon_m = (south + north) / 2, (west + east) / 2
        k = 2 / max(north - south, east - west)
        a, f = float(r["a_m"]), 1 / float(r["inv_f"])
        da, df = float(r["delta_a_m"]), float(r["delta_f"])
        dx, dy, dz = float(r["dx_m"]), float(r["dy_m"]), float(r["dz_m"])
        pts = []
        for gi in range(MRE_GRID):
            for gj in range(MRE_GRID):
                lat = south + (north - south) * gi / (MRE_GRID - 1)
                lon = west + (east - west) * gj / (MRE_GRID - 1)
                u, v = k * (lat - lat_m), k * (lon - lon_m)
                pts.append(([u ** i * v ** j for i, j in terms],
                            molodensky(lat, lon, a, f, da, df, dx, dy, dz)))
        sets = []
        for which, label in enumerate(("lat", "lon", "h")):
            ata = [[sum(p[0][x] * p[0][y] for p in pts) for y in range(len(terms))]
                   for x in range(len(terms))]
            atb = [sum(p[0][x] * p[1][which] for p in pts) for x in range(len(terms))]
            c = solve(ata, atb)
            set_name = "mre%d_%s" % (num, label)
            sets.append(set_name)
            for (i, j), cv in zip(terms, c):
                coefs.append((set_name, i, j, float("%.6g" % cv)))
        models.append((num, name, lat_m, lon_m, k, MRE_DEGREE) + tuple(sets)
                      + (len(terms), len(terms), len(terms), EXAMPLE_LABEL))
    return models, coefs


def cpx_models():
    """Rows of the cpx table and of cpx_coef: x' + i y' = sum_k c_k z^k with
    z = sx (x - x0) + i sy (y - y0): c_0 the shifted origin, c_1 the scale and
    rotation (per unit of z), then terms of a few centimetres."""
    models, coefs = [], []
    for num, name, n, x0, y0, (dx, dy), ds, rot in CPX_MODELS:
        set_name = "cpx%d" % num
        c1 = (1 + ds) / CPX_SCALE
        terms = [(x0 + dx, y0 + dy), (c1 * math.cos(rot), c1 * math.sin(rot))]
        for k in range(2, n):
            terms.append((0.05 / k, -0.03 / k))
        for k, (re, im) in enumerate(terms):
            coefs.append((set_name, k, re, im))
        models.append((num, name, n, x0, y0, CPX_SCALE, CPX_SCALE, set_name, EXAMPLE_LABEL))
    return models, coefs


def mag_models(data):
    """Rows of mag_model and mag_epoch: IGRF-12 with its 24 epochs and their
    degrees (igrf12_epochs.tsv), each World Magnetic Model release with its
    one epoch (wmm_models.tsv)."""
    epochs = {"IGRF-12": [(float(r["epoch"]), int(r["degree"]), r["label"])
                          for r in read_tsv(data, "igrf12_epochs.tsv")]}
    for r in read_tsv(data, "wmm_models.tsv"):
        epochs[r["model"]] = [(float(r["epoch"]), int(r["degree"]), r["model"])]
    unique([m[1] for m in MAG_MODELS], "magnetic model")
    models, rows = [], []
    for num, name in MAG_MODELS:
        if name[:1].isdigit():
            sys.exit("magnetic model name %r begins with a digit" % name)
        models.append((num, name))
        if num == 0:
            continue
        last = None
        for epoch, degree, label in epochs[name]:
            if last is not None and not epoch > last:
                sys.exit("%s: epochs not ascending at %s" % (name, epoch))
            last = epoch
            rows.append((num, epoch, degree, label))
    return models, rows


def satellites(data):
    """Landsat orbits for the space oblique Mercator, numbered from 0 in the
    order of satellites.tsv (0 = Landsat 1)."""
    out = []
    for n, r in enumerate(read_tsv(data, "satellites.tsv")):
        num, den = (int(x) for x in r["p2_over_p1"].split("/"))
        if den != int(r["paths"]):
            sys.exit("satellites.tsv %s: P2/P1 %s is not days/paths" % (r["satellite"],
                                                                        r["p2_over_p1"]))
        lam = round(float(r["lambda0_constant_deg"]) * 100)
        if abs(lam / 100 - float(r["lambda0_constant_deg"])) > 1e-9:
            sys.exit("satellites.tsv %s: L is not whole hundredths of a degree" % r["satellite"])
        out.append((n, r["satellite"], int(r["paths"]), int(r["wrs_rows_full_orbit"]),
                    int(r["wrs_rows_descending"]), float(r["inclination_deg"]), num, lam,
                    float(r["kepler_semimajor_axis_m"])))
    unique([s[1] for s in out], "satellite")
    return out


def vertical_datums(data):
    out = [(0, "None", 0)]
    rows = [v for v in read_tsv(data, "vertical_datums.tsv") if v["classic"] == "1"]
    for i, v in enumerate(sorted(rows, key=lambda v: int(v["epsg_vertical_datum"])), start=1):
        name = v["name"]
        if len(name) > NAME_41 - 1:
            # The lists hold 40 characters: use the datum's CRS name.
            name = v["vertical_crs_name"]
            for suffix in (" height", " depth"):
                if name.endswith(suffix):
                    name = name[: -len(suffix)]
        out.append((i, name, int(v["epsg_vertical_datum"])))
    unique([v[1] for v in out], "vertical datum")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--data", default=os.environ.get(
        "QOR_SHARED_DATA", os.path.join(os.path.dirname(REPO), "shared", "data")))
    ap.add_argument("--out", default=os.path.join(REPO, "qordir", "cfg", "pf"))
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    ell = ellipsoids(a.data)
    dat = datums(a.data, ell)
    w = PfWriter("ellipsoids.tsv, datums.tsv")
    w.comment("Ellipsoids: 21 is the keyed ellipsoid (its axes are never looked up), 22 the\n"
              "Molodensky default. Datums: 0 is no datum. Numbers are stored in design files.")
    w.table("ellipsoid", [("ellip_num", "i32", None), ("ellip_name", "text", NAME_44),
                          ("a", "f64", None), ("f_inv", "f64", None)], ell)
    w.table("datum", [("datum_num", "i32", None), ("datum_name", "text", NAME_44),
                      ("ellip_num", "i16", None)], dat)
    w.write(os.path.join(a.out, "datumell.pf"))

    w = PfWriter("the projection code table")
    unique([s[1] for s in SYSTEMS], "system")
    unique([s[2] for s in SYSTEMS if s[2] != "none"], "system class")
    w.table("system", [("cs_num", "i32", None), ("cs_name", "text", NAME_41),
                       ("class_name", "text", NAME_41), ("lists", "i32", None)],
            [(n, name, cls, 0 if n in NOT_SELECTABLE else LIST_FORM)
             for n, name, cls in SYSTEMS])
    w.write(os.path.join(a.out, "system.pf"))

    w = PfWriter("the datum-transformation models")
    w.table("dt", [("dt_num", "i32", None), ("dt_name", "text", NAME_41),
                   ("class_name", "text", NAME_41), ("lists", "i32", None)],
            [(n, name, cls, LIST_FORM) for n, name, cls in DT_MODELS])
    w.write(os.path.join(a.out, "dt.pf"))

    mre, mre_coef = mre_models(a.data)
    w = PfWriter("dma_datum_shifts.tsv (multiple-regression models)")
    unique([m[1] for m in mre], "multiple-regression model")
    w.comment("Multiple regression equations: U = k (lat - lat_m), V = k (lon - lon_m), lat_m and\n"
              "lon_m in degrees, k per degree; shifts of latitude and longitude in arc seconds,\n"
              "of height in metres, as sums of coef U^i V^j over the rows of a set.\n"
              "EXAMPLES, NOT OFFICIAL COEFFICIENTS: each set is a least-squares fit of the\n"
              "standard Molodensky shift of the DMA mean parameters over the model's area.")
    w.table("mre", [("mre_num", "i32", None), ("mre_name", "text", NAME_41),
                    ("lat_m", "f64", None), ("lon_m", "f64", None), ("k", "f64", None),
                    ("max_power", "i16", None), ("lat_set", "text", COEF_SET),
                    ("lon_set", "text", COEF_SET), ("h_set", "text", COEF_SET),
                    ("n_lat", "i32", None), ("n_lon", "i32", None), ("n_h", "i32", None),
                    ("label", "text", NAME_41)], mre)
    w.table("mre_coef", [("set", "text", COEF_SET), ("i", "i16", None), ("j", "i16", None),
                         ("coef", "f64", None)], mre_coef)
    w.write(os.path.join(a.out, "mre.pf"))

    cpx, cpx_coef = cpx_models()
    w = PfWriter("the complex-polynomial models")
    unique([m[1] for m in cpx], "complex-polynomial model")
    w.comment("Complex polynomials: x' + i y' = sum over k of (re + i im) z^k, z = sx (x - x0)\n"
              "+ i sy (y - y0), coordinates in metres.\n"
              "EXAMPLES, NOT OFFICIAL COEFFICIENTS: a shift, a small scale change and rotation\n"
              "and higher terms of a few centimetres.")
    w.table("cpx", [("cpx_num", "i32", None), ("cpx_name", "text", NAME_41),
                    ("n_terms", "i32", None), ("x0", "f64", None), ("y0", "f64", None),
                    ("sx", "f64", None), ("sy", "f64", None), ("coef_set", "text", COEF_SET),
                    ("label", "text", NAME_41)], cpx)
    w.table("cpx_coef", [("set", "text", COEF_SET), ("k", "i16", None), ("re", "f64", None),
                         ("im", "f64", None)], cpx_coef)
    w.write(os.path.join(a.out, "cpx.pf"))

    w = PfWriter("spcs27.tsv, spcs83.tsv")
    w.comment("State plane zones by edition. kind: 0 transverse Mercator, 1 Lambert conformal\n"
              "conic, 2 oblique Mercator. Angles in degrees, lengths in metres; for the oblique\n"
              "Mercator zone lon0/lat0 are the projection centre, azimuth that of the initial\n"
              "line, false origin at the natural origin. k0 of the 1927 Michigan Lambert zones\n"
              "(2111-2113) is the ellipsoid enlargement 1.0000382.")
    for zone, why in sorted(SPCS_LEFT_OUT.items()):
        w.comment("Left out of spcs27: zone %d, %s." % (zone, why))
    cols = [("zone", "i16", None), ("zone_name", "text", ZONE_NAME), ("kind", "i16", None),
            ("lon0", "f64", None), ("lat0", "f64", None), ("stp1", "f64", None),
            ("stp2", "f64", None), ("k0", "f64", None), ("false_east", "f64", None),
            ("false_north", "f64", None), ("azimuth", "f64", None)]
    w.table("spcs27", cols, spcs(a.data, "spcs27.tsv"))
    w.table("spcs83", cols, spcs(a.data, "spcs83.tsv"))
    w.write(os.path.join(a.out, "spcs.pf"))

    w = PfWriter("satellites.tsv")
    w.comment("Satellites of the space oblique Mercator. paths: valid paths 1..paths; rows:\n"
              "WRS rows around the orbit (valid rows 1..rows), rows_desc those of the\n"
              "descending half; incl in degrees; days: P2/P1 = days/paths; lam_cdeg: L in\n"
              "hundredths of a degree, lon0 = L - 360 deg path/paths; a_orbit: Kepler\n"
              "semi-major axis (m).")
    w.table("satellite", [("sat_num", "i16", None), ("sat_name", "text", NAME_41),
                          ("paths", "i32", None), ("rows", "i32", None),
                          ("rows_desc", "i16", None), ("incl", "f64", None),
                          ("days", "i16", None), ("lam_cdeg", "i16", None),
                          ("a_orbit", "f64", None)], satellites(a.data))
    w.write(os.path.join(a.out, "satell.pf"))

    mm, mm_epochs = mag_models(a.data)
    w = PfWriter("igrf12_epochs.tsv, wmm_models.tsv")
    w.comment("Magnetic field models: 0 is no model (no epochs). A model's epochs are\n"
              "decimal years in ascending order, each with the highest degree of its\n"
              "coefficients. Numbers are stored in archives.")
    w.table("mag_model", [("mm_num", "i32", None), ("mm_name", "text", NAME_41)], mm)
    w.table("mag_epoch", [("mm_num", "i32", None), ("epoch", "f64", None),
                          ("degree", "i32", None), ("epoch_name", "text", EPOCH_NAME)],
            mm_epochs)
    w.write(os.path.join(a.out, "mag_mdl.pf"))

    w = PfWriter("vertical_datums.tsv")
    w.table("vertical_datum", [("vd_num", "i32", None), ("vd_name", "text", NAME_41),
                               ("epsg", "i32", None)], vertical_datums(a.data))
    w.write(os.path.join(a.out, "vertdatm.pf"))

    w = PfWriter("the undulation models")
    w.table("undulation", [("undl_num", "i32", None), ("undl_name", "text", NAME_41),
                           ("class_name", "text", NAME_41)], UNDULATION_MODELS)
    w.write(os.path.join(a.out, "undulatn.pf"))


if __name__ == "__main__":
    main()
