#!/usr/bin/env python3
"""Writes the grid folders the datum-transformation tests read as their
configuration folder: a NADCON pair and a HARN pair (.las/.los) with smooth,
non-bilinear shifts, each with an NTv2 twin of the very same nodes for PROJ's
cct to interpolate (PROJ reads NTv2, not .las/.los); and copies of the small
NTv2 and GTX grids of the grid library's tests for the Canadian grid and the
geoid.
Usage: make_dt_grids.py <tests data folder>   (run from the repository root)"""
import math
import os
import shutil
import struct
import sys

out = sys.argv[1]
cfg = os.path.join(out, 'qordir', 'cfg')
twins = os.path.join(out, 'twins')


def las_pair(path, xmin, ymin, d, nc, nr, f):
    """NADCON/HARN pair <path>.las/.los; f(lon, lat) -> (dlat", dlon" west)."""
    for ext, k in (('.las', 0), ('.los', 1)):
        rec = 4 * (nc + 1)
        hdr = (b'qor datum test grid'.ljust(56) + b'NADGRD'.ljust(8) +
               struct.pack('<iiifffff', nc, nr, 1, xmin, d, ymin, d, 0.0))
        body = [hdr.ljust(rec, b'\0')]
        for r in range(nr):
            row = [struct.pack('<i', r + 1)]
            for c in range(nc):
                row.append(struct.pack('<f', f(xmin + c * d, ymin + r * d)[k]))
            body.append(b''.join(row))
        with open(path + ext, 'wb') as fh:
            fh.write(b''.join(body))


def rec_i(k, v):
    return k.ljust(8).encode() + struct.pack('<ii', v, 0)


def rec_d(k, v):
    return k.ljust(8).encode() + struct.pack('<d', v)


def rec_t(k, v):
    return k.ljust(8).encode() + v.ljust(8).encode()


def gsb_twin(path, xmin, ymin, d, nc, nr, f, sys_f, sys_t):
    """One NTv2 sub-grid with the nodes of las_pair (float32 values alike)."""
    b = [rec_i('NUM_OREC', 11), rec_i('NUM_SREC', 11), rec_i('NUM_FILE', 1),
         rec_t('GS_TYPE', 'SECONDS'), rec_t('VERSION', 'NTv2.0'), rec_t('SYSTEM_F', sys_f),
         rec_t('SYSTEM_T', sys_t), rec_d('MAJOR_F', 6378137.0), rec_d('MINOR_F', 6356752.314),
         rec_d('MAJOR_T', 6378137.0), rec_d('MINOR_T', 6356752.314),
         rec_t('SUB_NAME', 'ONLY'), rec_t('PARENT', 'NONE'), rec_t('CREATED', '20260101'),
         rec_t('UPDATED', '20260101'), rec_d('S_LAT', ymin * 3600),
         rec_d('N_LAT', (ymin + (nr - 1) * d) * 3600), rec_d('E_LONG', -(xmin + (nc - 1) * d) * 3600),
         rec_d('W_LONG', -xmin * 3600), rec_d('LAT_INC', d * 3600), rec_d('LONG_INC', d * 3600),
         rec_i('GS_COUNT', nr * nc)]
    for r in range(nr):
        for k in range(nc):  # from the east
            dlat, dlonw = f(xmin + (nc - 1 - k) * d, ymin + r * d)
            b.append(struct.pack('<ffff', dlat, dlonw, 0.01, 0.01))
    b.append(rec_i('END', 0))
    with open(path, 'wb') as fh:
        fh.write(b''.join(b))


def nadcon_f(lon, lat):  # NAD 27 -> NAD 83 in the plains: about 0.4" north, 2" west
    return (0.4 + 0.15 * math.sin(2.1 * lat) * math.cos(1.3 * lon),
            2.0 + 0.5 * math.cos(1.7 * lat + 0.9 * lon))


def harn_f(lon, lat):  # NAD 83 -> HARN: a few hundredths of a second
    return (0.012 + 0.01 * math.sin(3.3 * lat + lon), -0.02 + 0.015 * math.cos(2.7 * lon))


for d in ('nadcon', 'harn', 'canada', 'geoid93'):
    os.makedirs(os.path.join(cfg, d), exist_ok=True)
os.makedirs(twins, exist_ok=True)
# NADCON: lon -100..-97, lat 38..40 at 1/8 degree; HARN: lon -99..-96, lat 30..32.
las_pair(os.path.join(cfg, 'nadcon', 'plains'), -100.0, 38.0, 0.125, 25, 17, nadcon_f)
gsb_twin(os.path.join(twins, 'nadcon.gsb'), -100.0, 38.0, 0.125, 25, 17, nadcon_f, 'NAD27', 'NAD83')
las_pair(os.path.join(cfg, 'harn', 'texas'), -99.0, 30.0, 0.125, 25, 17, harn_f)
gsb_twin(os.path.join(twins, 'harn.gsb'), -99.0, 30.0, 0.125, 25, 17, harn_f, 'NAD83', 'HARN')
shutil.copy('platform/cg/grid/testdata/ntv2/small.gsb', os.path.join(cfg, 'canada', 'small.gsb'))
shutil.copy('platform/cg/grid/testdata/gtx/small.gtx', os.path.join(cfg, 'geoid93', 'small.gtx'))
