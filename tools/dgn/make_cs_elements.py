#!/usr/bin/env python3
"""Reference coordinate-system elements (type 56) for the element tests,
made with the strict IEEE -> D-float of the shared design-file tool
(../shared/data/dgn/dgndump.py), never with the code under test.

Writes into OUT (storage/tests/data/elem):

roundtrip.bin, roundtrip.tsv
    One case per cs_type 1..49 with random field values, consistent the
    way a stored record is (proj_alg of its code and zone, the design
    units of its design file, the display slots the reader sets). Each case
    is 3536 bytes: the record's first 1536 bytes as the writer leaves them
    (IEEE doubles; elem_words 766, the area and volume indices of its
    format names, fmt_image = the first 176 bytes of fmt), its dgn_hdr_info
    (32 bytes) and fmt (432 bytes), the element the writer must make of it
    (1536 bytes), and the first 1536 bytes of the record the reader must make
    of that element (the record with the element's header word and display
    units of old readers). roundtrip.tsv gives per case the header values
    the reader is called with.

upgrades.bin, upgrades.tsv
    Crafted elements of older versions and damaged ones, some followed by
    filler bytes that are not the element's; upgrades.tsv gives per case the
    offset and length in upgrades.bin, the reader's arguments, the status it
    must give and the fields it must produce (offset:type=value; types i16,
    i32, f64 as binary64 bits, hex bytes, txt text). The reader is called
    with a record filled with 0x5a bytes: what it does not set stays so.

With --fuzz-seeds DIR it also writes seeds of the element reader's fuzz
target there: mode, unit code, the two working units (i32 LE), 3-D flag,
then the element, for a few of the cases above.

Usage: tools/dgn/make_cs_elements.py storage/tests/data/elem
           [--fuzz-seeds storage/fuzz/corpus/cs_elem]
(from the repository root; it reads qordir/cfg's unit files and spcs.pf)."""
import math
import os
import random
import struct
import sys

from dgnlib import dgndump

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
CFG = os.path.join(ROOT, 'qordir', 'cfg')

REC_IMAGE = 1536
FMT = 432
CASE = REC_IMAGE + 32 + FMT + REC_IMAGE + REC_IMAGE

# cs_type -> proj_alg (0: by the state plane zone)
PROJ_ALG = {t: t for t in range(1, 50)}
PROJ_ALG.update({10: 0, 21: 0, 30: 6, 33: 22, 43: 6, 48: 47})
PAIRS_20 = ((360, 376), (368, 400), (392, 408))
FIELD_SLOTS = (54, 58)
VD_NUMBERS = 23          # vertdatm.pf holds 0..22
MAG_NUMBERS = 6          # mag_mdl.pf: 0 none, 1 IGRF-12, 2..5 the WMM releases

S_OK = 0x8848009
S_FIELDS = (0x884 << 16) | 0x8000 | (0x648 << 3) | 3
S_UNITS_CHANGED = 0x8848023
S_NO_ELEM = 0x8848142
S_NO_PROJ = 0x884811a
S_DEGREES = 0x884823a
S_SIZE = (0x884 << 16) | 0x8000 | (0x647 << 3) | 2


def units(name):
    rows = []
    with open(os.path.join(CFG, name)) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith('#'):
                n, v = line.split()
                rows.append((n, float(v)))
    return rows


LIN, ANG, AREA, VOL = units('uom_lin'), units('uom_ang'), units('uom_area'), units('uom_vol')


def spcs_zones():
    """{edition: [(zone, kind)]} of qordir/cfg/pf/spcs.pf."""
    zones = {0: [], 1: []}
    table = None
    with open(os.path.join(CFG, 'pf', 'spcs.pf')) as f:
        for line in f:
            p = line.rstrip('\n').split('\t')
            if p[0] == 'table':
                table = {'spcs27': 0, 'spcs83': 1}.get(p[1])
            elif p[0] == 'row' and table is not None:
                zones[table].append((int(p[1]), int(p[3])))
    return zones


ZONES = spcs_zones()
KIND_ALG = {0: 6, 1: 2, 2: 13}


class Rec(object):
    """A cs_rec image: bytes 0..1535, dgn_hdr_info, fmt."""

    def __init__(self):
        self.b = bytearray(REC_IMAGE)
        self.info = bytearray(32)
        self.fmt = bytearray(FMT)

    def i16(self, off, v=None, buf=None):
        buf = self.b if buf is None else buf
        if v is None:
            return struct.unpack_from('<h', buf, off)[0]
        struct.pack_into('<h', buf, off, v)

    def i32(self, off, v):
        struct.pack_into('<i', self.b, off, v)

    def f64(self, off, v=None, buf=None):
        buf = self.b if buf is None else buf
        if v is None:
            return struct.unpack_from('<d', buf, off)[0]
        struct.pack_into('<d', buf, off, v)


def cdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def cmod(a, b):
    return a - cdiv(a, b) * b


def name_bytes(name):
    return name.encode('ascii').ljust(16, b'\0')


def set_fmt_slot(fmt, slot, name, factor, prec):
    if slot < 6:
        fmt[16 * slot:16 * slot + 16] = name_bytes(name)
        struct.pack_into('<d', fmt, 96 + 8 * slot, factor)
        struct.pack_into('<h', fmt, 148 + 2 * slot, prec)
    else:
        k = slot - 6
        fmt[176 + 16 * k:176 + 16 * k + 16] = name_bytes(name)
        struct.pack_into('<d', fmt, 336 + 8 * k, factor)
        poff = {6: 164, 7: 168, 8: 416}.get(slot, 418 + 2 * (slot - 9))
        struct.pack_into('<h', fmt, poff, prec)


def lin_index(name):
    for i, (n, _) in enumerate(LIN):
        if n == name:
            return i + 1
    return None


def ang_index(name):
    for i, (n, _) in enumerate(ANG):
        if n == name:
            return i
    return None


def rnd_double(rng):
    if rng.random() < 0.1:
        return 0.0
    m = 1.0 + rng.random()
    x = math.ldexp(m, rng.randint(-100, 100))
    return -x if rng.random() < 0.5 else x


def pack_legacy(elem, fmt):
    """compat_disp_code, compat_proj_unit, compat_proj_factor of the element."""
    n0 = fmt[0:16].split(b'\0')[0].decode('latin-1')
    n1 = fmt[16:32].split(b'\0')[0].decode('latin-1')
    ang = ang_index(n0)
    if ang is None or ang > 1:
        ang = 0
    lin = lin_index(n1)
    factor = LIN[lin - 1][1] if lin is not None else 1.0
    if lin is None or lin > 11:
        lin, factor = 1, 1.0
    c = struct.unpack_from('<h', elem, 12)[0]
    geo_order = struct.unpack_from('<h', fmt, 144)[0]
    packed = cmod(c, 10) + cdiv(c, 1000) * 1000 + 100 * ang + 10 * (geo_order & 1)
    struct.pack_into('<h', elem, 12, packed)
    struct.pack_into('<h', elem, 18, lin)
    struct.pack_into('<d', elem, 432, factor)


def to_element(rec, cs_type):
    """The element the writer makes of a record (already in its written form)."""
    e = bytearray(rec.b)
    w0 = struct.unpack_from('<H', e, 0)[0]
    struct.pack_into('<H', e, 0, (w0 & 0x3f) | (56 << 8))
    pack_legacy(e, rec.fmt)
    for i in range(59):
        if i in FIELD_SLOTS:
            continue
        off = 24 + 8 * i
        e[off:off + 8] = dgndump.ieee_to_vax_d(struct.unpack_from('<d', e, off)[0], strict=True)
    if cs_type == 20:
        swap_pairs(e)
    return e


def swap_pairs(b):
    for p, q in PAIRS_20:
        b[p:p + 8], b[q:q + 8] = b[q:q + 8], b[p:p + 8]


def som_orbit(rec):
    struct.pack_into('<d', rec.b, 32, 0.0818191908426215)   # ecc
    for off, v in ((1024, 1440.0), (1032, 98.884), (1040, 16.0 / 233.0), (1048, math.radians(98.2)),
                   (1056, 7081000.0), (1064, 0.0), (1072, 0.0)):
        struct.pack_into('<d', rec.b, off, v)
    for off, v in ((1080, -1), (1082, 0), (1084, 4), (1086, 41), (1088, 0), (1090, 1), (1092, 1),
                   (1094, 1)):
        struct.pack_into('<h', rec.b, off, v)


def display_format(rng, rec, cs_type, unit_code):
    """A format whose slots 6..14 are what the reader sets."""
    f = rec.fmt
    for s in range(6):
        table = ANG if s in (0, 5) else LIN
        n, v = rng.choice(table[:3] if s in (0, 1) and rng.random() < 0.5 else table)
        set_fmt_slot(f, s, n, v, rng.randint(0, 16))
    struct.pack_into('<hh', f, 144, rng.randint(0, 31), rng.randint(0, 1))
    struct.pack_into('<h', f, 160, rng.randint(0, 1))
    f[170:176] = bytes(rng.getrandbits(8) for _ in range(6))
    ai, vi = rng.randrange(len(AREA)), rng.randrange(len(VOL))
    set_fmt_slot(f, 6, AREA[ai][0], AREA[ai][1], rng.randint(0, 16))
    set_fmt_slot(f, 7, VOL[vi][0], VOL[vi][1], rng.randint(0, 16))
    struct.pack_into('<h', f, 162, ai)
    struct.pack_into('<h', f, 166, vi)
    if cs_type not in (17, 18):
        n, v = LIN[unit_code - 1]
        set_fmt_slot(f, 8, n, v, 6)
    fixed = ((9, 'cm', 2), (10, 'cm', 2), (11, 'm', 3), (12, 'deg', 4), (13, 'sq_m', 2), (14, 'm3', 2))
    for s, n, p in fixed:
        table = {12: ANG, 13: AREA, 14: VOL}.get(s, LIN)
        set_fmt_slot(f, s, n, dict(table)[n], p)


def roundtrip_case(rng, cs_type):
    r = Rec()
    b = r.b
    # Random bytes everywhere, then the fields with rules.
    b[:] = bytes(rng.getrandbits(8) for _ in range(REC_IMAGE))
    for i in range(59):
        if i not in FIELD_SLOTS:
            r.f64(24 + 8 * i, rnd_double(rng))
    struct.pack_into('<H', b, 0, rng.getrandbits(16))   # header word: level kept, the rest forced
    struct.pack_into('<H', b, 2, 766)
    r.i16(4, cs_type)
    unit_code = 0 if cs_type == 18 else rng.randint(1, len(LIN))
    alg = PROJ_ALG[cs_type]
    if alg == 0:
        zone, kind = rng.choice(ZONES[0 if cs_type == 10 else 1])
        r.i16(6, zone)
        alg = KIND_ALG[kind]
    else:
        r.i16(6, rng.randint(-5, 70))
    r.i16(10, alg)
    r.i16(22, unit_code)
    sub, uor = rng.randint(1, 100000), rng.randint(1, 40000)
    r.i32(500, sub)
    r.i32(504, uor)
    factor = ANG[2][1] if cs_type == 18 else LIN[unit_code - 1][1]
    r.f64(424, float(sub * uor) / factor)
    r.i16(510, 7)
    # Slots 54 and 58: valid 16-bit fields.
    r.i16(456, rng.randint(1, len(LIN)))
    r.i16(458, rng.randint(0, 4))
    r.i16(460, rng.randrange(VD_NUMBERS))
    r.i16(462, rng.randrange(MAG_NUMBERS))
    mx = rng.randint(0, 1000)
    r.i16(488, rng.randint(0, mx))
    r.i16(490, mx)
    if cs_type in (2, 3, 4):
        r.f64(400, r.f64(208))
    if cs_type in (10, 14, 21):
        r.i16(496, {10: 9, 14: 6, 21: 10}[cs_type])
    if cs_type in (47, 48):
        som_orbit(r)
    # Texts end inside their fields.
    desc = ''.join(rng.choice('abcdefghij KLMNOP-0123') for _ in range(rng.randint(0, 79)))
    b[720:800] = desc.encode('ascii').ljust(80, b'\0')
    b[895] = 0
    # The header summary of the design file the record lives in.
    is_3d = rng.randint(0, 1)
    origin = [float(rng.randint(-2 ** 31, 2 ** 31 - 1)) for _ in range(3)]
    struct.pack_into('<hhhh', r.info, 0, rng.randint(-100, 100), is_3d, rng.getrandbits(15),
                     -rng.getrandbits(15))
    struct.pack_into('<3d', r.info, 8, *origin)
    r.f64(448, origin[2] if is_3d else 0.0)
    display_format(rng, r, cs_type, unit_code if unit_code else 1)
    b[512:688] = r.fmt[0:176]
    elem = to_element(r, cs_type)
    back = bytearray(r.b)
    back[0:2] = elem[0:2]
    back[12:14] = elem[12:14]
    back[18:20] = elem[18:20]
    struct.pack_into('<d', back, 432, dgndump.vax_d_to_ieee(elem[432:440]))
    return r, elem, back, (sub, uor, unit_code)


# ---------------------------------------------------------------- upgrades

def base_element(version, cs_type, words=766):
    """A plain, valid record image of a version (IEEE), before conversion."""
    r = Rec()
    struct.pack_into('<HH', r.b, 0, (56 << 8) | 3, words)
    r.i16(4, cs_type)
    r.i16(10, PROJ_ALG.get(cs_type, 0) or 2)
    r.f64(48, 6378137.0)
    r.f64(32, 0.0818191908426215)
    r.f64(40, 0.0818191908426215 ** 2)
    r.f64(56, 1.0)
    r.f64(64, 1.0)
    r.f64(200, 0.2)
    r.f64(208, 0.7)
    r.f64(424, 777.0)            # the stored UORs per metre
    r.f64(464, 6371000.0)        # R
    r.f64(472, 0.5)              # gauss_lat
    r.i16(22, 1)
    r.i32(500, 1000)
    r.i32(504, 10)
    r.i16(456, 1)
    r.i16(458, 2)
    r.i16(460, 3)
    # The top bits of the magnetic model word make slot 54 a double of the
    # D-float span, so that it survives the older writers' conversion; the
    # reader cuts it to 1 for every version but 6.
    r.i16(462, 1 if version == 6 else 0x3ff1)
    r.i16(510, version)
    f = bytearray(FMT)
    set_fmt_slot(f, 0, 'deg', ANG[2][1], 6)
    set_fmt_slot(f, 1, 'm', 1.0, 3)
    set_fmt_slot(f, 2, 'm', 1.0, 3)
    set_fmt_slot(f, 3, 'm', 1.0, 3)
    set_fmt_slot(f, 4, 'm', 1.0, 3)
    set_fmt_slot(f, 5, 'deg', ANG[2][1], 4)
    struct.pack_into('<hhhh', f, 162, 4, 5, 2, 7)   # area index 4, prec 5, volume index 2, prec 7
    r.fmt = f
    if words == 766:
        r.b[512:688] = f[0:176]
    return r


def encode(r, raw_slots=None, words=766):
    """Element bytes as an older writer made them: every slot converted
    (slot 54 too unless version 6 or above 7), or raw_slots kept raw."""
    e = bytearray(r.b)
    version = struct.unpack_from('<h', e, 510)[0]
    skip = set(raw_slots if raw_slots is not None else ([54] if version == 6 or version > 7 else []))
    for i in range(59):
        if i in skip:
            continue
        off = 24 + 8 * i
        e[off:off + 8] = dgndump.ieee_to_vax_d(struct.unpack_from('<d', e, off)[0], strict=False)
    return bytes(e[:2 * words + 4])


def bits(x):
    return '%016x' % struct.unpack('<Q', struct.pack('<d', x))[0]


def upgrade_cases():
    """(name, element bytes, args, status, checks)."""
    hdr = dict(mode=0, sub=1000, uor=10, code=1, is_3d=0, z=0.0)
    cases = []

    def add(name, elem, status, checks, **kw):
        a = dict(hdr)
        a.update(kw)
        cases.append((name, bytes(elem), a, status, checks))

    upm = 10000.0   # 1000 x 10 UORs per metre (unit 1, m)

    # Version 7 as stored now: the fields of slot 54 and 58 raw; the magnetic
    # model cut to four bits.
    r = base_element(7, 5)
    r.i16(462, 0x12)
    r.i16(488, 12)
    r.i16(490, 13)
    add('v7_raw_fields', encode(r, raw_slots=[54, 58]), S_OK,
        ['456:i16=1', '458:i16=2', '460:i16=3', '462:i16=2', '488:i16=12', '490:i16=13',
         '510:i16=7', '424:f64=' + bits(upm), '2:i16=766'])
    # Version 6 kept slot 54 raw and did not cut the magnetic model.
    r = base_element(6, 5)
    r.i16(462, 4)
    add('v6_slot54_raw', encode(r), S_OK, ['458:i16=2', '460:i16=3', '462:i16=4'])
    r = base_element(5, 5)
    add('v5_slot54_converted_cut', encode(r), S_OK, ['456:i16=1', '458:i16=2', '460:i16=3', '462:i16=1'])
    r = base_element(6, 5)
    r.i16(462, 0x12)  # not cut in version 6, and no such model: the defaults
    add('v6_mag_model_uncut', encode(r), S_FIELDS, ['456:i16=1', '458:i16=0', '460:i16=0', '462:i16=0'])
    # Slot 54 converted by an older writer of version 7: its top word made a
    # double of the D-float span (mag_model 0x3ff2), so it survived.
    r = base_element(7, 5)
    r.i16(456, 5)
    r.i16(458, 2)
    r.i16(460, 4)
    r.i16(462, 0x3ff2)
    add('v7_slot54_converted', encode(r, raw_slots=[58]), S_OK,
        ['456:i16=5', '458:i16=2', '460:i16=4', '462:i16=2'])
    # ... and one the conversion turned to zero: defaults with the notice.
    r = base_element(7, 5)
    r.i16(462, 1)
    add('v7_slot54_lost', encode(r, raw_slots=[58]), S_FIELDS,
        ['456:i16=3', '458:i16=0', '460:i16=0', '462:i16=0', '2:i16=766'], code=3)
    # A geographic primary sizes by degrees, so the unit code is not looked
    # up: a code beyond the tables does not become the default z unit.
    r = base_element(7, 18)
    r.i16(22, 0)
    r.i16(462, 1)
    add('v7_slot54_lost_code_beyond_tables', encode(r, raw_slots=[58]), S_FIELDS,
        ['456:i16=1'], code=99)
    # Slot 58 converted by an older writer: its reserved bytes made a double.
    r = base_element(7, 5)
    r.i16(488, 12)
    r.i16(490, 13)
    r.b[492:496] = b'\x00\x00\xf0\x3f'
    add('v7_slot58_converted', encode(r, raw_slots=[54]), S_OK,
        ['488:i16=12', '490:i16=13', '492:hex=0000f03f'])
    r = base_element(7, 5)
    r.i16(488, 14)
    r.i16(490, 13)   # Nhigh above the maximum
    add('v7_slot58_invalid', encode(r, raw_slots=[54, 58]), S_FIELDS, ['488:i16=0', '490:i16=0'])
    # A stored sphere model outside 0..4 (raw, version 7).
    r = base_element(7, 5)
    r.i16(458, 9)
    add('v7_sphere_model_9', encode(r, raw_slots=[54, 58]), S_FIELDS,
        ['456:i16=1', '458:i16=0', '460:i16=0'])

    # Version 1 Lambert: a negative 320 negates 344 and 352; 400 the arcsine
    # of 344, clamped beyond +-1; version < 4: variant, gauss_lat, sphere 0.
    for name, v344, want in (('v1_lambert', 0.5, math.asin(-0.5)),
                             ('v1_lambert_beyond_one', -1.0000000002, math.asin(1.0))):
        r = base_element(1, 2)
        r.f64(320, -0.3)
        r.f64(344, v344)
        r.f64(352, 0.25)
        add(name, encode(r), S_OK,
            ['344:f64=' + bits(-v344), '352:f64=' + bits(-0.25), '400:f64=' + bits(want),
             '472:f64=' + bits(0.0), '458:i16=0', '464:f64=' + bits(6378137.0), '460:i16=0'])
    r = base_element(2, 3)
    r.i16(6, 5)
    add('v2_polar_variant', encode(r), S_OK, ['6:i16=0', '400:f64=' + bits(0.7)])
    # Version 3: variant kept above 3, reset below 4; the sphere model reset.
    r = base_element(4, 1)
    r.i16(6, 5)
    add('v4_mercator_variant', encode(r), S_OK, ['6:i16=5', '458:i16=2', '460:i16=0'])
    # Old codes.
    r = base_element(1, 997)
    for off, v in ((296, 0.11), (304, 0.22), (312, 0.33), (320, 0.44), (328, 0.55), (336, 0.66)):
        r.f64(off, v)
    add('v1_code_997', encode(r), S_OK,
        ['4:i16=16', '10:i16=16', '200:f64=' + bits(0.44), '208:f64=' + bits(0.55),
         '320:f64=' + bits(0.11), '328:f64=' + bits(0.22), '336:f64=' + bits(0.33),
         '312:f64=' + bits(0.66)])
    r = base_element(2, 998)
    r.f64(56, 0.5)
    add('v2_code_998', encode(r), S_OK,
        ['4:i16=17', '10:i16=17', '690:i16=0', '440:f64=' + bits(upm),
         '136:f64=' + bits(0.5 * upm), '144:f64=' + bits(0.0), '160:f64=' + bits(0.5 * upm),
         '456:i16=1'], is_3d=1, z=-50000.0)
    r = base_element(2, 999)
    r.i16(22, 0)
    r.f64(424, 123.0)
    deg = ANG[2][1]
    add('v2_code_999', encode(r), S_OK,
        ['4:i16=18', '10:i16=18', '22:i16=0', '424:f64=' + bits(upm / deg),
         '440:f64=' + bits(123.0), '136:f64=' + bits(upm / deg), '160:f64=' + bits(upm / deg),
         '456:i16=1', '690:i16=1', '692:i16=4', '694:i16=1', '448:f64=' + bits(0.0),
         '4288:hex=5a5a', '4304:txt=cm', '4498:i16=2'], code=0)
    # Type 20: the pairs are exchanged in the element.
    r = base_element(7, 20)
    for off, v in ((360, 1.0), (376, 2.0), (368, 3.0), (400, 4.0), (392, 5.0), (408, 6.0)):
        r.f64(off, v)
    e = bytearray(encode(r, raw_slots=[54, 58]))
    swap_pairs(e)
    add('v7_orthographic_pairs', e, S_OK,
        ['360:f64=' + bits(1.0), '376:f64=' + bits(2.0), '368:f64=' + bits(3.0),
         '400:f64=' + bits(4.0), '392:f64=' + bits(5.0), '408:f64=' + bits(6.0)])
    # State plane: the datum of the edition; proj_alg from the zone.
    r = base_element(7, 21)
    zone, kind = [z for z in ZONES[1] if z[1] == 1][0]
    r.i16(6, zone)
    r.i16(10, 13)
    r.i16(496, 3)
    add('v7_spcs83_lambert', encode(r, raw_slots=[54, 58]), S_OK,
        ['496:i16=10', '10:i16=2', '6:i16=%d' % zone])
    r = base_element(7, 10)
    r.i16(6, 9999)   # no such zone: the stored algorithm stands when it can be one
    r.i16(10, 6)
    add('v7_spcs27_unknown_zone', encode(r, raw_slots=[54, 58]), S_OK, ['496:i16=9', '10:i16=6'])
    r.i16(10, 40)
    add('v7_spcs27_unknown_zone_bad_alg', encode(r, raw_slots=[54, 58]), 0x88480fa, [])
    r = base_element(7, 14)
    add('v7_nzmg_datum', encode(r, raw_slots=[54, 58]), S_OK, ['496:i16=6'])
    # proj_alg follows cs_type.
    r = base_element(7, 30)
    r.i16(10, 44)
    add('v7_proj_alg_rebuilt', encode(r, raw_slots=[54, 58]), S_OK, ['10:i16=6'])
    # Multiple-regression codes of versions below 4.
    for code, model, direction in ((3, 2, 1), (12, 3, 0), (0, 6, 1), (15, 5, 0), (20, 0, 7)):
        r = base_element(3, 5)
        struct.pack_into('<hhh', r.b, 800, 2, 0, 0)
        struct.pack_into('<hhh', r.b, 896, code, 0, 7)
        add('v3_mre_code_%d' % code, encode(r), S_OK,
            ['898:i16=%d' % model, '900:i16=%d' % direction, '896:i16=%d' % code])
    r = base_element(3, 5)
    struct.pack_into('<hhh', r.b, 800, 2, 0, 0)
    struct.pack_into('<hhh', r.b, 896, 3, 8, 0)   # a model number already: kept
    add('v3_mre_model_kept', encode(r), S_OK, ['898:i16=8', '900:i16=0'])
    # Version 2, 766 words: heights, z resolution, fmt indices.
    r = base_element(2, 5)
    add('v2_heights', encode(r), S_OK,
        ['690:i16=1', '692:i16=4', '694:i16=1', '440:f64=' + bits(upm), '456:i16=1',
         '448:f64=' + bits(0.0), '674:hex=0000030000000300', '4242:hex=0000030000000300'],
        is_3d=1, z=-50000.0)
    # Version 3 and above: the z origin of a 3-D design file, 0 in a 2-D one.
    r = base_element(3, 5)
    add('v3_z0_3d', encode(r), S_OK, ['448:f64=' + bits(-50000.0), '4050:i16=1'], is_3d=1, z=-50000.0)
    add('v3_z0_2d', encode(r), S_OK, ['448:f64=' + bits(0.0), '4050:i16=0'], is_3d=0, z=123456789.0)
    # An old 254-word element, followed by bytes of the next element.
    r = base_element(1, 5, words=254)
    struct.pack_into('<h', r.b, 12, 1217)    # angular index 2, tens digit 1
    struct.pack_into('<h', r.b, 18, 5)       # ft
    old = encode(r, words=254)
    add('v1_old_254', old + b'\xaa' * 1100, S_OK,
        ['2:i16=254', '512:txt=deg', '608:f64=' + bits(ANG[2][1]), '660:i16=4',
         '656:hex=0100', '528:txt=ft', '544:txt=ft', '560:txt=m', '576:txt=ft', '592:txt=deg',
         '662:i16=3', '664:i16=3', '666:i16=3', '668:i16=3', '670:i16=6', '658:i16=0',
         '672:i16=0', '674:hex=0000030000000300', '688:i16=1', '690:i16=1', '692:i16=4',
         '694:i16=1', '704:f64=' + bits(0.0), '720:hex=' + '00' * 80, '800:i16=0',
         '816:hex=2000', '1024:hex=' + '00' * 512, '4080:txt=deg', '4096:txt=ft'])
    # Refusals.
    add('version_0', encode(base_element(0, 5)), S_NO_ELEM, [])
    add('version_negative', encode(base_element(-3, 5)), S_NO_ELEM, [])
    add('cs_type_0', encode(base_element(7, 0), raw_slots=[54, 58]), S_NO_PROJ, [])
    add('cs_type_50', encode(base_element(7, 50), raw_slots=[54, 58]), S_NO_PROJ, [])
    add('cs_type_negative', encode(base_element(7, -2), raw_slots=[54, 58]), S_NO_PROJ, [])
    full = encode(base_element(7, 5), raw_slots=[54, 58])
    add('cut_short', full[:1200], S_SIZE, [])
    add('old_cut_short', encode(base_element(1, 5, words=254), words=254)[:500], S_SIZE, [])
    e = bytearray(full)
    struct.pack_into('<H', e, 2, 500)
    add('words_500', e, S_SIZE, [])
    add('projected_in_degrees', full, S_DEGREES, [], code=0)
    # Secondary: a projected secondary in a degree design takes unit 1; a
    # geographic one in a metre design unit 0; no notice for a secondary.
    add('secondary_projected_degrees', full, S_OK, ['22:i16=1', '424:f64=' + bits(upm)], mode=1,
        code=0)
    r = base_element(7, 18)
    add('secondary_geographic_metres', encode(r, raw_slots=[54, 58]), S_OK,
        ['22:i16=0', '424:f64=' + bits(upm / ANG[2][1])], mode=1, code=1)
    # The primary's stored units differ from the file's: the notice.
    add('units_changed', full, S_UNITS_CHANGED, ['500:i32=100', '504:i32=10', '22:i16=1'], sub=100)
    add('unit_code_changed', full, S_UNITS_CHANGED, ['22:i16=5'], code=5, sub=1000)
    add('product_above_32_bits', full, (0x884 << 16) | 0x8000 | (0x644 << 3) | 2, [],
        sub=70000, uor=70000)
    add('sub_zero', full, (0x884 << 16) | 0x8000 | (0x643 << 3) | 2, [], sub=0)
    return cases


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(1536)
    seeds = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == '--fuzz-seeds' else None
    if seeds:
        os.makedirs(seeds, exist_ok=True)

    def seed(name, mode, code, sub, uor, is_3d, elem):
        if seeds:
            with open(os.path.join(seeds, name), 'wb') as f:
                f.write(struct.pack('<BBiiB', mode, code, sub, uor, is_3d) + bytes(elem))
    with open(os.path.join(out, 'roundtrip.bin'), 'wb') as fb, \
            open(os.path.join(out, 'roundtrip.tsv'), 'w') as ft:
        ft.write('# Generated by tools/dgn/make_cs_elements.py; do not edit.\n'
                 '# case\tcs_type\tsub_per_master\tuor_per_sub\tunit_code\n')
        for t in range(1, 50):
            r, e, back, (sub, uor, code) = roundtrip_case(rng, t)
            blob = bytes(r.b) + bytes(r.info) + bytes(r.fmt) + bytes(e) + bytes(back)
            assert len(blob) == CASE
            fb.write(blob)
            ft.write('%d\t%d\t%d\t%d\t%d\n' % (t - 1, t, sub, uor, code))
            if t in (1, 10, 18, 20, 47):
                seed('type_%d' % t, 0, code, sub, uor, struct.unpack_from('<h', r.info, 2)[0], e)
    with open(os.path.join(out, 'upgrades.bin'), 'wb') as fb, \
            open(os.path.join(out, 'upgrades.tsv'), 'w') as ft:
        ft.write('# Generated by tools/dgn/make_cs_elements.py; do not edit.\n'
                 '# case\toffset\tlength\tmode\tsub\tuor\tunit_code\tis_3d\tz_bits\tstatus\tchecks\n')
        at = 0
        for name, elem, a, status, checks in upgrade_cases():
            fb.write(elem)
            if name in ('v1_old_254', 'v7_slot54_converted', 'v1_code_997', 'v2_code_999',
                        'v3_mre_code_3', 'cut_short', 'secondary_projected_degrees'):
                seed(name, a['mode'], a['code'], a['sub'], a['uor'], a['is_3d'], elem)
            ft.write('\t'.join([name, str(at), str(len(elem)), str(a['mode']), str(a['sub']),
                                str(a['uor']), str(a['code']), str(a['is_3d']), bits(a['z']),
                                '0x%x' % status, ' '.join(checks)]) + '\n')
            at += len(elem)


if __name__ == '__main__':
    main()
