#!/usr/bin/python3
"""Reference fits of the least-squares tests: 20 control points whose design
coordinates come from a known similarity of their true eastings and
northings (5000 design units a metre, rotation 12 degrees, a shift, rounded
to whole design units), keyed with seeded normal noise of 5 cm in easting and
northing. The affine fits E = a0 x + a1 y + a2, N = a3 x + a4 y + a5 are
computed with numpy's lstsq (LAPACK's SVD solver) on the design coordinates
less their mean, once with unit weights and once with the standard
deviations of the last column (each equation divided by its own).

Run from the repository root:
    /usr/bin/python3 tools/refdata/lls_noisy.py > platform/lsq/tests/data/lls_noisy20.txt

Output: comment lines, then
    point x y E N sigma              (one line a point)
    fit NAME a0 a1 a2 a3 a4 a5 sigma0 (unit: unit weights; weighted: the sigmas)
    res NAME i rE rN                 (residual keyed less fitted, metres)
Numbers are printed with 17 significant digits, so they read back as the
same doubles.
"""
import math
import sys

import numpy as np

SEED = 20250125
N_POINTS = 20
NOISE = 0.05          # metres, standard deviation of the keyed E and N
K = 5000.0            # design units a metre
ROT = math.radians(12.0)
SHIFT = (1234567.0, -765432.0)
E0, N0 = 500000.0, 4500000.0


def fit(x, y, e, n, sigma):
    xm, ym = x.mean(), y.mean()
    a = np.column_stack([x - xm, y - ym, np.ones_like(x)]) / sigma[:, None]
    coefs, res = [], []
    for obs in (e, n):
        om = obs.mean()
        p, *_ = np.linalg.lstsq(a, (obs - om) / sigma, rcond=None)
        c0, c1 = p[0], p[1]
        c2 = om + p[2] - c0 * xm - c1 * ym
        coefs += [c0, c1, c2]
        res.append((obs - om) - (p[0] * (x - xm) + p[1] * (y - ym) + p[2]))
    dof = 2 * len(x) - 6
    s0 = math.sqrt(float(np.sum((res[0] / sigma) ** 2) + np.sum((res[1] / sigma) ** 2)) / dof)
    return coefs, res, s0


def g(v):
    return "%.17g" % v


def main():
    rng = np.random.default_rng(SEED)
    te = E0 + rng.uniform(0.0, 1000.0, N_POINTS)
    tn = N0 + rng.uniform(0.0, 1000.0, N_POINTS)
    c, s = math.cos(ROT), math.sin(ROT)
    x = np.round(K * (c * (te - E0) - s * (tn - N0)) + SHIFT[0])
    y = np.round(K * (s * (te - E0) + c * (tn - N0)) + SHIFT[1])
    e = te + rng.normal(0.0, NOISE, N_POINTS)
    n = tn + rng.normal(0.0, NOISE, N_POINTS)
    sigma = np.ones(N_POINTS)
    sigma[::4] = 2.0  # the weighted fit: every fourth point keyed four times less well

    out = sys.stdout
    out.write("# Reference fits of tools/refdata/lls_noisy.py (numpy %s lstsq), seed %d\n"
              % (np.__version__, SEED))
    out.write("# /usr/bin/python3 tools/refdata/lls_noisy.py > platform/lsq/tests/data/lls_noisy20.txt\n")
    out.write("# noise %s m; similarity %s design units a metre, rotation 12 deg, shift %s %s\n"
              % (g(NOISE), g(K), g(SHIFT[0]), g(SHIFT[1])))
    for i in range(N_POINTS):
        out.write("point %s %s %s %s %s\n" % (g(x[i]), g(y[i]), g(e[i]), g(n[i]), g(sigma[i])))
    for name, sg in (("unit", np.ones(N_POINTS)), ("weighted", sigma)):
        coefs, res, s0 = fit(x, y, e, n, sg)
        out.write("fit %s %s %s\n" % (name, " ".join(g(v) for v in coefs), g(s0)))
        for i in range(N_POINTS):
            out.write("res %s %d %s %s\n" % (name, i, g(res[0][i]), g(res[1][i])))


if __name__ == "__main__":
    main()
