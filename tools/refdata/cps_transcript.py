#!/usr/bin/python3
"""The control points of the console transcript cps_fit: 8 points whose
design coordinates come from a known similarity of their keyed eastings and
northings: map scale 1:2000 in samples/fine_2d.dgn (10^7 design units a
metre, so 5000 design units a metre on the ground), rotation 12 degrees
counterclockwise, and a shift that puts the point (500000, 4500000) at
design (1000000, -2000000); the design coordinates are rounded to whole
design units, as data points are.

Prints the lines of the collection (a data point, then its "en=" key-in, for
each point) and of the readout afterwards (the same data points). Run from the
repository root:
    /usr/bin/python3 tools/refdata/cps_transcript.py
and paste the lines into shell/tests/transcripts/cps_fit.script. The test
CpsTranscript.ReadoutsGiveTheKeyedCoordinates checks that the readout of each
point after the fit is within 1 mm of its keyed easting and northing.
"""
import math

K = 10_000_000 / 2000.0
ROT = math.radians(12.0)
E0, N0, X0, Y0 = 500000.0, 4500000.0, 1_000_000.0, -2_000_000.0
POINTS = [  # eastings and northings, metres, over about a square kilometre
    (500012.345, 4500023.456), (500987.654, 4500045.678), (500501.234, 4500998.765),
    (500033.333, 4500777.777), (500876.543, 4500654.321), (500444.444, 4500333.333),
    (500250.125, 4500520.250), (500720.500, 4500180.875),
]


def design(e, n):
    de, dn = e - E0, n - N0
    x = X0 + K * (math.cos(ROT) * de - math.sin(ROT) * dn)
    y = Y0 + K * (math.sin(ROT) * de + math.cos(ROT) * dn)
    return round(x), round(y)


def main():
    print("# collection")
    for e, n in POINTS:
        x, y = design(e, n)
        print(":point %d %d" % (x, y))
        print("en=%.3f, %.3f" % (e, n))
    print("# readout")
    for e, n in POINTS:
        print(":point %d %d" % design(e, n))


if __name__ == "__main__":
    main()
