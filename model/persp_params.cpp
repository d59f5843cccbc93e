/*  Perspective parameters.
 *
 *  Source:     the frame conversions and attitude conversions of the
 *              coordinate-geometry library (CGllh_to_lsr, CGlsr_to_llh,
 *              CGllh_to_xyz, CGxyz_to_llh, CGtsa_to_opk, CGopk_to_tsa,
 *              CGtsa_toWxWyWz, CGWxWyWzto_tsa).
 *  Deviations: the frame selectors write their value back only for a
 *              type-40 record (another type has no such field); the
 *              picture-plane location getter is a plain getter. A centre or
 *              attitude that cannot be converted into the other frame changes
 *              nothing and returns the library's status.
 *  Accuracy:   that of the library's conversions; values round-trip within
 *              1e-12 so a form writing back what it showed changes nothing.
 *  Domain:     cs_type 40.
 */
#include "model/persp_params.h"

#include <cmath>

#include "model/cs_types.h"
#include "model/proj_params_internal.h"
#include "platform/cg/cg_geod.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_zone.h"

namespace {

constexpr std::int16_t kPersp = CS_TYPE_PERSPECTIVE;
// The tolerance is absolute and serves both centre coordinates and rotations, so it does not grow
// with the size of the value.
constexpr double kSame = 1e-12;  // a value this close to the one shown is the one shown

bool is_persp(const cs_rec* rec) { return rec->cs_type == kPersp; }

// A library success as the program's plain success; warnings are kept.
qor_status plain(qor_status st) { return qor_warning(st) ? st : QOR_S_SUCCESS; }

// The accessors pick the perspective part of the record without looking at cs_type, so the type
// has to be tested with is_persp first.
cs_prj_persp& cam(cs_rec* rec) { return rec->prj.persp; }
const cs_prj_persp& cam(const cs_rec* rec) { return rec->prj.persp; }
cs_tp_persp& sel(cs_rec* rec) { return rec->type_prm.persp; }
const cs_tp_persp& sel(const cs_rec* rec) { return rec->type_prm.persp; }

// The height of the centre is not a field: it is the sum of the picture-plane height and the focal
// length. A plane at 1000 with a focal length of 150 puts the centre at 1150.
point_rec centre(const cs_rec* rec) {
  return {rec->lon0, rec->lat0, cam(rec).gp_height_pp + cam(rec).foc_lgh};
}

// Takes a geographic centre: the picture plane stays, the focal length absorbs the height.
void store_centre(cs_rec* rec, const point_rec& p) {
  rec->lon0 = p.x;
  rec->lat0 = p.y;
  // With the plane at 1000 and a new centre height of 1200, the focal length becomes 200.
  cam(rec).foc_lgh = p.z - cam(rec).gp_height_pp;
}

// ---- frames -----------------------------------------------------------------------------

enum class frame { lhs, geoc };

// Converts p in place from longitude, latitude and height. The origin comes in as o rather than
// from the record, so that QORpersp_move_lhs_origin can convert with an origin not yet stored; the
// geocentric frame ignores it.
qor_status to_frame(const cs_rec* rec, frame f, const cs_tp_persp& o, point_rec* p) {
  qor_status st = 0;
  if (f == frame::lhs)
    CGllh_to_lsr(rec->a, rec->ecc, rec->srf, o.gp_LHSoriginx, o.gp_LHSoriginy, o.gp_LHSoriginz, 1,
                 p, p, &st);
  else
    CGllh_to_xyz(rec->a, rec->ecc, 1, p, p, &st);
  return st;
}
// Inverse of to_frame, also in place. It must be given the same frame, and for lhs the intended
// origin, or the point lands elsewhere.
qor_status from_frame(const cs_rec* rec, frame f, const cs_tp_persp& o, point_rec* p) {
  qor_status st = 0;
  if (f == frame::lhs)
    CGlsr_to_llh(rec->a, rec->ecc, rec->srf, o.gp_LHSoriginx, o.gp_LHSoriginy, o.gp_LHSoriginz, 1,
                 p, p, &st);
  else
    CGxyz_to_llh(rec->a, rec->ecc, 1, p, p, &st);
  return st;
}

// Returns a reference so that set_centre can replace one coordinate through it. An axis other than
// 0 or 1 means z.
double& component(point_rec& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

qor_status get_centre(const cs_rec* rec, frame f, int axis, double* v) {
  point_rec p = centre(rec);
  const qor_status st = to_frame(rec, f, sel(rec), &p);
  if (qor_ok(st)) *v = component(p, axis);
  return st;
}
// Changes one frame coordinate and holds the other two: the whole centre goes into the frame, one
// component is replaced, and the point is converted back. A single new value can therefore change
// lon0, lat0 and foc_lgh together. A failure on the way in returns the library's status, one on
// the way back returns bad; neither touches the record.
qor_status set_centre(cs_rec* rec, frame f, int axis, double v, qor_status bad) {
  point_rec p = centre(rec);
  const qor_status st = to_frame(rec, f, sel(rec), &p);
  if (!qor_ok(st)) return st;
  // Without this exit, writing back an unchanged value would still send the centre through both
  // conversions, and their rounding would shift the stored longitude, latitude and focal length.
  if (std::fabs(v - component(p, axis)) < kSame) return QOR_S_SUCCESS;
  component(p, axis) = v;
  if (!qor_ok(from_frame(rec, f, sel(rec), &p))) return bad;
  store_centre(rec, p);
  return QOR_S_SUCCESS;
}

// ---- attitude as rotations --------------------------------------------------------------

qor_status rotations(const cs_rec* rec, double r[3]) {
  qor_status st = 0;
  const cs_prj_persp& c = cam(rec);
  // Reference type 2 derives the rotations from the attitude alone. The other types also use the
  // centre's longitude and latitude, so there the same tilt, swing and azimuth give other
  // rotations once the centre moves.
  if (sel(rec).ref_cs_type == 2)
    CGtsa_to_opk(c.tilt, c.swing, c.az_up_tilt, &r[0], &r[1], &r[2], &st);
  else
    CGtsa_toWxWyWz(c.tilt, c.swing, c.az_up_tilt, rec->lon0, rec->lat0, &r[0], &r[1], &r[2], &st);
  return st;
}
qor_status get_rotation(const cs_rec* rec, int axis, double* v) {
  double r[3];
  const qor_status st = rotations(rec, r);
  // r has no initial values, so it is read only after an acceptable status.
  if (qor_ok(st)) *v = r[axis];
  return st;
}
// The three rotations describe one attitude, so changing one means recomputing tilt, swing and
// azimuth together. The other two rotations are taken from the current record and held.
qor_status set_rotation(cs_rec* rec, int axis, double v) {
  double r[3];
  qor_status st = rotations(rec, r);
  if (!qor_ok(st)) return st;
  if (std::fabs(v - r[axis]) < kSame) return QOR_S_SUCCESS;
  r[axis] = v;
  // The results go into locals first, so a conversion that fails leaves the stored attitude whole.
  double t = 0.0, s = 0.0, a = 0.0;
  // This choice must match the one in rotations, since the two conversions have to be inverses of
  // each other.
  if (sel(rec).ref_cs_type == 2)
    CGopk_to_tsa(r[0], r[1], r[2], &t, &s, &a, &st);
  else
    CGWxWyWzto_tsa(r[0], r[1], r[2], rec->lon0, rec->lat0, &t, &s, &a, &st);
  if (!qor_ok(st)) return st;
  cam(rec).tilt = t;
  cam(rec).swing = s;
  cam(rec).az_up_tilt = a;
  return plain(st);
}

// ---- stored values through the pattern --------------------------------------------------

qor_status store_foc_lgh(double f, cs_rec* rec) {
  // The centre height is taken before either field changes, because it is what stays fixed here.
  // With the plane at 1000 and a focal length of 150, setting 200 keeps the centre at 1150 and
  // lowers the plane to 950.
  const double h = cam(rec).gp_height_pp + cam(rec).foc_lgh;
  cam(rec).gp_height_pp = h - f;
  cam(rec).foc_lgh = f;
  return QOR_S_SUCCESS;
}
qor_status store_height_pp(double p, cs_rec* rec) {
  // The mirror case: the centre height again stays and the focal length gives way. From a plane at
  // 1000 and a focal length of 150, setting the plane to 1100 leaves a focal length of 50.
  const double h = cam(rec).gp_height_pp + cam(rec).foc_lgh;
  cam(rec).foc_lgh = h - p;
  cam(rec).gp_height_pp = p;
  return QOR_S_SUCCESS;
}

// Builds a row that only perspective records accept. The offset must be the byte position of a
// double in cs_rec, since the pattern copies eight bytes there without looking at the name. The
// status bad answers an unreadable text, a non-finite value and a refused constants check alike.
constexpr qor_param stored_row(const char* name, qor_text_kind kind, std::size_t offset,
                               qor_status bad, qor_status (*store)(double, cs_rec*)) {
  return {name,
          kind,
          offset,
          qor_field::f64,
          qor_types({kPersp}),
          QOR_TYPES_NONE,
          qor_types({kPersp}),
          bad,
          nullptr,
          nullptr,
          store};
}
// With a store hook, the offset serves reading only; the hook writes both this field and the plane
// height.
constexpr qor_param kFocLgh =
    stored_row("foc_lgh", qor_text_kind::height, 320, QOR_E_PERSP_FOC_LGH, store_foc_lgh);
constexpr qor_param kHeightPp =
    stored_row("gp_height_pp", qor_text_kind::height, 312, QOR_E_PERSP_HEIGHT, store_height_pp);
// The three attitude angles have no hook, so the pattern writes the one field at the offset. The
// rotations follow by themselves, as they are computed on each read.
constexpr qor_param kTilt =
    stored_row("tilt", qor_text_kind::angle, 360, QOR_E_PERSP_TILT, nullptr);
constexpr qor_param kSwing =
    stored_row("swing", qor_text_kind::angle, 368, QOR_E_PERSP_SWING, nullptr);
constexpr qor_param kAzUpTilt =
    stored_row("az_up_tilt", qor_text_kind::angle, 408, QOR_E_AZIMUTH, nullptr);

// ---- computed values --------------------------------------------------------------------
// A value that is not a field: the same four routines as the pattern's, with
// the value got and set through the conversions. The text kinds are the
// pattern's.

struct computed {
  qor_text_kind kind;
  qor_status bad_entry;  // a text that does not parse; a failed conversion back
  // Called only for a perspective record; writes the value only on success.
  qor_status (*get)(const cs_rec*, double*);
  // Must leave the record as it was when it refuses, because computed_set restores nothing after a
  // refusal from here.
  qor_status (*set)(cs_rec*, double, qor_status bad);
};

// Follows the order of QORparam_set: type, finite value, store, constants. A NaN on a record of
// another type is thus answered as not applicable, not as a bad entry.
void computed_set(const computed& c, double v, cs_rec* rec, qor_status* status) {
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (!std::isfinite(v)) {
    *status = c.bad_entry;
    return;
  }
  // A set can change several fields at once, so the whole record is kept for
  // QORparam_check_constants to put back.
  const cs_rec before = *rec;
  *status = c.set(rec, v, c.bad_entry);
  if (qor_ok(*status)) {
    const qor_status k = QORparam_check_constants(rec, before, c.bad_entry);
    // Only a refusal replaces the status, so a warning from the conversion still reaches the
    // caller.
    if (!qor_ok(k)) *status = k;
  }
}
void computed_get(const computed& c, const cs_rec* rec, double* v, qor_status* status) {
  *status = is_persp(rec) ? c.get(rec, v) : QOR_E_NOT_APPLICABLE;
}
void computed_format(const computed& c, const cs_rec* rec, char* text, qor_status* status) {
  double v = 0.0;
  computed_get(c, rec, &v, status);
  // A refused get leaves the text alone; formatting the initial 0.0 would show a value the record
  // does not hold.
  if (qor_ok(*status)) QORformat_text_kind(c.kind, v, &rec->fmt, text, status);
}
void computed_key_in(const computed& c, char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;  // the text stays as typed
    return;
  }
  double v = 0.0;
  qor_status parsed = 0;
  QORparse_text_kind(c.kind, text, &rec->fmt, &v, &parsed);
  if (qor_ok(parsed))
    computed_set(c, v, rec, status);
  else
    *status = c.bad_entry;
  // A null text has already failed to parse and set the bad-entry status; there is just no buffer
  // to write to.
  if (!text) return;
  qor_status own = 0;
  // Runs after a refused entry too, so the text goes back to the value the record holds. The
  // formatter's status stays in own, so it cannot hide the result of the entry.
  computed_format(c, rec, text, &own);
}

qor_status get_hpcentr(const cs_rec* rec, double* v) {
  *v = cam(rec).gp_height_pp + cam(rec).foc_lgh;
  return QOR_S_SUCCESS;
}
qor_status set_hpcentr(cs_rec* rec, double h, qor_status) {
  // Here the plane stays and the focal length follows, unlike in the two store hooks. With the
  // plane at 1000, a centre height of 1300 gives a focal length of 300.
  cam(rec).foc_lgh = h - cam(rec).gp_height_pp;
  return QOR_S_SUCCESS;
}

// The function pointers in computed have no axis argument, so the axis is fixed as a template
// parameter, one instance per row.
template <int axis>
qor_status get_rot(const cs_rec* rec, double* v) {
  return get_rotation(rec, axis, v);
}
// The bad-entry status is unused: a rotation that cannot be converted returns the library's
// status.
template <int axis>
qor_status set_rot(cs_rec* rec, double v, qor_status) {
  return set_rotation(rec, axis, v);
}
template <frame f, int axis>
qor_status get_c(const cs_rec* rec, double* v) {
  return get_centre(rec, f, axis, v);
}
template <frame f, int axis>
qor_status set_c(cs_rec* rec, double v, qor_status bad) {
  return set_centre(rec, f, axis, v, bad);
}

constexpr auto kH = qor_text_kind::height;
constexpr auto kAng = qor_text_kind::angle;
constexpr auto kProj = qor_text_kind::proj_distance;
constexpr auto kGeoc = qor_text_kind::geocentric;
constexpr computed kHpcentr{kH, QOR_E_PERSP_HEIGHT, get_hpcentr, set_hpcentr};
constexpr computed kRotX{kAng, QOR_E_PERSP_ROT_X, get_rot<0>, set_rot<0>};
constexpr computed kRotY{kAng, QOR_E_PERSP_ROT_Y, get_rot<1>, set_rot<1>};
constexpr computed kRotZ{kAng, QOR_E_PERSP_ROT_Z, get_rot<2>, set_rot<2>};
// The axis numbers follow the x, y, z order of the converted point, so get and set in a row must
// name the same frame and axis.
constexpr computed kLhsE{kProj, QOR_E_PERSP_LHS_E, get_c<frame::lhs, 0>, set_c<frame::lhs, 0>};
constexpr computed kLhsN{kProj, QOR_E_PERSP_LHS_N, get_c<frame::lhs, 1>, set_c<frame::lhs, 1>};
constexpr computed kLhsU{kH, QOR_E_PERSP_LHS_U, get_c<frame::lhs, 2>, set_c<frame::lhs, 2>};
constexpr computed kGeocX{kGeoc, QOR_E_PERSP_GEOC_X, get_c<frame::geoc, 0>, set_c<frame::geoc, 0>};
constexpr computed kGeocY{kGeoc, QOR_E_PERSP_GEOC_Y, get_c<frame::geoc, 1>, set_c<frame::geoc, 1>};
constexpr computed kGeocZ{kGeoc, QOR_E_PERSP_GEOC_Z, get_c<frame::geoc, 2>, set_c<frame::geoc, 2>};

}  // namespace

#define QOR_PERSP_STORED(name, row) QOR_PARAM_ROUTINES(persp_##name, double, row)
QOR_PERSP_STORED(foc_lgh, kFocLgh)
QOR_PERSP_STORED(height_pp, kHeightPp)
QOR_PERSP_STORED(tilt, kTilt)
QOR_PERSP_STORED(swing, kSwing)
QOR_PERSP_STORED(az_up_tilt, kAzUpTilt)
#undef QOR_PERSP_STORED

#define QOR_PERSP_COMPUTED(name, c)                                                \
  void QORset_persp_##name(double value, cs_rec* rec, qor_status* status) {        \
    computed_set(c, value, rec, status);                                           \
  }                                                                                \
  void QORkey_in_persp_##name(char* text, cs_rec* rec, qor_status* status) {       \
    computed_key_in(c, text, rec, status);                                         \
  }                                                                                \
  void QORget_persp_##name(const cs_rec* rec, double* value, qor_status* status) { \
    computed_get(c, rec, value, status);                                           \
  }                                                                                \
  void QORformat_persp_##name(const cs_rec* rec, char* text, qor_status* status) { \
    computed_format(c, rec, text, status);                                         \
  }
QOR_PERSP_COMPUTED(hpcentr, kHpcentr)
QOR_PERSP_COMPUTED(rot_x, kRotX)
QOR_PERSP_COMPUTED(rot_y, kRotY)
QOR_PERSP_COMPUTED(rot_z, kRotZ)
QOR_PERSP_COMPUTED(lhs_e, kLhsE)
QOR_PERSP_COMPUTED(lhs_n, kLhsN)
QOR_PERSP_COMPUTED(lhs_u, kLhsU)
QOR_PERSP_COMPUTED(geoc_x, kGeocX)
QOR_PERSP_COMPUTED(geoc_z, kGeocZ)
#undef QOR_PERSP_COMPUTED

void QORset_persp_geoc_y(double value, cs_rec* rec, qor_status* status) {
  computed_set(kGeocY, value, rec, status);
}
// Unlike X and Z, the Y key-in answers a record of another type with its own
// bad-entry status.
void QORkey_in_persp_geoc_y(char* text, cs_rec* rec, qor_status* status) {
  computed_key_in(kGeocY, text, rec, status);
  // For another record type the text has already been left as typed, so only the status changes
  // here.
  if (*status == QOR_E_NOT_APPLICABLE) *status = QOR_E_PERSP_GEOC_Y;
}
void QORget_persp_geoc_y(const cs_rec* rec, double* value, qor_status* status) {
  computed_get(kGeocY, rec, value, status);
}
void QORformat_persp_geoc_y(const cs_rec* rec, char* text, qor_status* status) {
  computed_format(kGeocY, rec, text, status);
}

// The value goes both ways: on return it holds what is stored. If 1 is stored and 5 is passed, the
// status is the refusal and the caller gets 1 back. For another record type it is not touched.
void QORset_persp_ref_cs_type(std::int16_t* value, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (*value < 0 || *value > 2) {
    *status = QOR_E_PERSP_REF_CS;
  } else {
    // Tilt, swing and azimuth stay as stored, so a change to or from 2 changes the rotations that
    // are shown, because rotations then uses the other conversion.
    sel(rec).ref_cs_type = *value;
    // The orientation type is kept only with reference type 2; moving to 0 or 1 resets it.
    if (*value != 2) sel(rec).ang_orient_type = 0;
  }
  *value = sel(rec).ref_cs_type;
}

void QORset_persp_ang_orient_type(std::int16_t* value, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // A refused value such as 2 is overwritten below with the stored one, as in the reference type
  // setter.
  if (*value < 0 || *value > 1)
    *status = QOR_E_PERSP_ANG_ORIENT;
  else
    sel(rec).ang_orient_type = *value;
  *value = sel(rec).ang_orient_type;
}

void QORset_persp_plane_loc_type(std::int16_t* value, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  if (*value < 0 || *value > 1) {
    *status = QOR_E_PERSP_PLANE_LOC;  // the caller's value stays
    return;
  }
  sel(rec).plane_loc_type = *value;
  qor_status own = 0;
  // The type was tested above, so this read cannot be refused and its status is dropped.
  QORget_persp_plane_loc_type(rec, value, &own);
}

void QORget_persp_plane_loc_type(const cs_rec* rec, std::int16_t* value, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!is_persp(rec)) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  *value = sel(rec).plane_loc_type;
}

// Moves the origin and carries the centre along: the centre keeps its coordinates in the local
// frame, so its longitude, latitude and focal length change with the origin. The caller must pass
// a perspective record, as the type is not tested here.
qor_status QORpersp_move_lhs_origin(cs_rec* rec, qor_lhs_axis axis, double v) {
  point_rec p = centre(rec);
  qor_status st = to_frame(rec, frame::lhs, sel(rec), &p);
  if (!qor_ok(st)) return st;
  // The new origin is built in a copy, so the record keeps the old one until the conversion back
  // has succeeded.
  cs_tp_persp moved = sel(rec);
  // The height axis has no status of its own, so a failed conversion there answers with this one.
  qor_status bad = QOR_E_NOT_APPLICABLE;
  switch (axis) {
    case qor_lhs_axis::lon:
      moved.gp_LHSoriginx = v;
      bad = QOR_E_PT_LON;
      break;
    case qor_lhs_axis::lat:
      moved.gp_LHSoriginy = v;
      bad = QOR_E_PT_LAT;
      break;
    case qor_lhs_axis::h: moved.gp_LHSoriginz = v; break;
  }
  // The coordinates found with the old origin are read back against the new one; this is the step
  // that moves the centre.
  st = from_frame(rec, frame::lhs, moved, &p);
  if (!qor_ok(st)) return bad;
  store_centre(rec, p);
  sel(rec) = moved;
  return plain(st);
}
