#!/usr/bin/env python3
"""Writes the small grid files the grid tests read beside their recorded PROJ
output: an NTv2 file with a parent and a denser child sub-grid, and a GTX
geoid grid. Node values are smooth but not bilinear, so the interpolation is
what the reference checks. Usage: make_small_grids.py <testdata folder>"""
import math
import os
import struct
import sys

out = sys.argv[1]


def rec_i(k, v):
    return k.ljust(8).encode() + struct.pack('<ii', v, 0)


def rec_d(k, v):
    return k.ljust(8).encode() + struct.pack('<d', v)


def rec_t(k, v):
    return k.ljust(8).encode() + v.ljust(8).encode()


def sub(name, parent, s, n, e, w, inc, f):
    b = [rec_t('SUB_NAME', name), rec_t('PARENT', parent), rec_t('CREATED', '20260101'),
         rec_t('UPDATED', '20260101'), rec_d('S_LAT', s), rec_d('N_LAT', n), rec_d('E_LONG', e),
         rec_d('W_LONG', w), rec_d('LAT_INC', inc), rec_d('LONG_INC', inc)]
    nr = round((n - s) / inc) + 1
    nc = round((w - e) / inc) + 1
    b.append(rec_i('GS_COUNT', nr * nc))
    for r in range(nr):
        for k in range(nc):  # from the east
            lat = (s + r * inc) / 3600.0
            lonw = (e + k * inc) / 3600.0
            dlat, dlonw = f(lat, lonw)
            b.append(struct.pack('<ffff', dlat, dlonw, 0.01, 0.01))
    return b


def parent_f(lat, lonw):
    return (0.3 + 0.2 * math.sin(3 * lat) * math.cos(2 * lonw),
            -1.1 + 0.4 * math.cos(5 * lat + lonw))


def child_f(lat, lonw):
    return (0.5 + 0.1 * math.sin(17 * lat), -0.8 + 0.2 * math.cos(13 * lonw))


os.makedirs(os.path.join(out, 'ntv2'), exist_ok=True)
hdr = [rec_i('NUM_OREC', 11), rec_i('NUM_SREC', 11), rec_i('NUM_FILE', 2), rec_t('GS_TYPE', 'SECONDS'),
       rec_t('VERSION', 'NTv2.0'), rec_t('SYSTEM_F', 'NAD27'), rec_t('SYSTEM_T', 'NAD83'),
       rec_d('MAJOR_F', 6378206.4), rec_d('MINOR_F', 6356583.8), rec_d('MAJOR_T', 6378137.0),
       rec_d('MINOR_T', 6356752.314)]
body = (sub('PARENT', 'NONE', 45 * 3600.0, 47 * 3600.0, 73 * 3600.0, 76 * 3600.0, 900.0, parent_f) +
        sub('CHILD', 'PARENT', 45.5 * 3600, 46 * 3600.0, 74 * 3600.0, 74.75 * 3600, 150.0, child_f))
with open(os.path.join(out, 'ntv2', 'small.gsb'), 'wb') as fh:
    fh.write(b''.join(hdr + body + [rec_i('END', 0)]))

os.makedirs(os.path.join(out, 'gtx'), exist_ok=True)
lat0, lon0, dlat, dlon, rows, cols = 44.0, 5.0, 0.25, 0.5, 9, 11
g = [struct.pack('>ddddii', lat0, lon0, dlat, dlon, rows, cols)]
for r in range(rows):
    for c in range(cols):
        lat, lon = lat0 + r * dlat, lon0 + c * dlon
        g.append(struct.pack('>f', 48.0 + 3.0 * math.sin(lat) * math.cos(3 * lon)))
with open(os.path.join(out, 'gtx', 'small.gtx'), 'wb') as fh:
    fh.write(b''.join(g))
