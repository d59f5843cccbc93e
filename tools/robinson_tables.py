#!/usr/bin/env python3
"""Cubic pieces of the program's Robinson tables (engine/robinson.cpp).

Robinson's published values (Robinson 1974; tabulated in Snyder and Voxland,
An Album of Map Projections, USGS Professional Paper 1453, 1989, pp. 222-223)
are interpolated by the clamped cubic spline in the latitude in radians whose
end slopes are: at the equator the symmetric differences (Y odd: Y(5 deg)/h;
X even: 0), at the pole the slopes of the last rows of the tables
(Y 0.24006922664096744, X -0.43430550824143654). Each row is (value, b, c, d)
of the piece value + b t + c t^2 + d t^3 starting at the node; the last row
has c = d = 0. The first and last rows are written as the program gives them.

Usage: tools/robinson_tables.py  (prints the C++ tables)
"""
import math

X = [1.0000, 0.9986, 0.9954, 0.9900, 0.9822, 0.9730, 0.9600, 0.9427, 0.9216, 0.8962,
     0.8679, 0.8350, 0.7986, 0.7597, 0.7186, 0.6732, 0.6213, 0.5722, 0.5322]
Y = [0.0000, 0.0620, 0.1240, 0.1860, 0.2480, 0.3100, 0.3720, 0.4340, 0.4958, 0.5571,
     0.6176, 0.6769, 0.7346, 0.7903, 0.8435, 0.8936, 0.9394, 0.9761, 1.0000]
N = 19
H = math.radians(5)

FIRST = {"Y": (0.0, 0.7104676659622208, 2.4032422567541165e-06, -2.7539127691901254e-05),
         "X": (1.0, 0.0, -0.23488971761059865, 0.5850192672999732)}
LAST = {"Y": (1.0, 0.24006922664096744, 0.0, 0.0),
        "X": (0.5322, -0.43430550824143654, 0.0, 0.0)}


def clamped(y, s0, sn):
    # Second derivatives M of the clamped spline (tridiagonal, Thomas).
    n = len(y)
    a = [0.0] * n; b = [0.0] * n; c = [0.0] * n; r = [0.0] * n
    b[0], c[0], r[0] = H / 3, H / 6, (y[1] - y[0]) / H - s0
    for i in range(1, n - 1):
        a[i], b[i], c[i] = H / 6, 2 * H / 3, H / 6
        r[i] = (y[i + 1] - 2 * y[i] + y[i - 1]) / H
    a[-1], b[-1], r[-1] = H / 6, H / 3, sn - (y[-1] - y[-2]) / H
    for i in range(1, n):
        w = a[i] / b[i - 1]
        b[i] -= w * c[i - 1]
        r[i] -= w * r[i - 1]
    m = [0.0] * n
    m[-1] = r[-1] / b[-1]
    for i in range(n - 2, -1, -1):
        m[i] = (r[i] - c[i] * m[i + 1]) / b[i]
    rows = []
    for i in range(n - 1):
        rows.append((y[i], (y[i + 1] - y[i]) / H - H * (2 * m[i] + m[i + 1]) / 6,
                     m[i] / 2, (m[i + 1] - m[i]) / (6 * H)))
    return rows


def table(name, vals, s0):
    rows = clamped(vals, s0, LAST[name][1])
    rows[0] = FIRST[name]
    rows.append(LAST[name])
    return rows


def main():
    for name, vals, s0 in (("Y", Y, Y[1] / H), ("X", X, 0.0)):
        print("// %s" % name)
        for r in table(name, vals, s0):
            print("    %s," % ", ".join(repr(v) for v in r))


if __name__ == "__main__":
    main()
