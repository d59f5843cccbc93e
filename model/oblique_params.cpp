/*  Oblique, two-point and local space parameters.
 *
 *  Source:     the constructions of the coordinate-geometry library
 *              (CGo_merc_c, CGlsr_c, CGrso_c, CGo_lam_c, CGkrovak_c,
 *              CGgeodesic_inv, CGchamtri_c with the forward projection as
 *              its callback); this file only decides which input changes
 *              and where the results are kept.
 *  Deviations: a point longitude of the two-point oblique Mercator is
 *              refused when it lies on the other point's meridian or on its
 *              antimeridian however the longitude is written (the
 *              difference is taken modulo 2 pi). Turning a local space
 *              system into the two-point form computes its second point on a
 *              copy of the record whose derived constants are computed first
 *              (a freshly selected record has none, and the inverse would
 *              put point 2 on point 1), and puts the record back when that
 *              point cannot be computed. A refused Chamberlin
 *              recompute puts the whole record back (the library writes its
 *              results into the record as the callback needs them).
 *  Accuracy:   values pass unchanged; the derived values are the library's.
 *  Domain:     cs_type 13, 32, 35, 37, 38, 40, 45 (others refused).
 */
#include "model/oblique_params.h"

#include <cmath>
#include <numbers>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "model/proj_params_internal.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_geod.h"
#include "platform/cg/cg_proj_a.h"
#include "platform/cg/cg_proj_b.h"
#include "platform/cg/cg_proj_special.h"
#include "platform/cg/cg_text.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPole = kPi / 2;
constexpr double kPoleTol = 1e-9;  // latitudes and azimuths this close to 90 degrees are refused

// The inner absolute value folds both signs together: -90 degrees gives |pi/2 - pi/2| = 0 and is
// caught just as +90 is. The tolerance absorbs the rounding of a value converted from degrees,
// which an exact comparison with kPole could miss.
bool near_right_angle(double v) { return std::fabs(std::fabs(v) - kPole) < kPoleTol; }

// A library success as the program's plain success; warnings are kept.
qor_status plain(qor_status st) { return qor_warning(st) ? st : QOR_S_SUCCESS; }

// ---- oblique Mercator (13) --------------------------------------------------------------

struct omerc_def {
  // The inputs of one oblique Mercator construction, held apart from the record so that a setter
  // can replace one of them and try it before anything is stored. In form, 2 is the two-point
  // definition and 1 the centre and azimuth definition.
  std::int16_t form;
  double lon1, lat1, lon2, lat2;
};
omerc_def omerc_of(const cs_rec& r) {
  return {r.variant, r.prj.omerc_2pt.lon1, r.prj.omerc_2pt.lat1, r.prj.omerc_2pt.lon2,
          r.prj.omerc_2pt.lat2};
}

// Runs CGo_merc_c on d with the record's in-out values; stores the seven
// results only on success.
qor_status omerc_recompute(cs_rec* rec, const omerc_def& d, double latc) {
  // The seven values go through locals, so a refusal leaves the record's constants as they were.
  // latc is a parameter of its own because store_latcp tries a new centre latitude, while the
  // point setters pass back what slot 336 already holds.
  double c336 = latc, c408 = QORcs_f64<408>(*rec), c392 = QORcs_f64<392>(*rec),
         c384 = QORcs_f64<384>(*rec), c416 = QORcs_f64<416>(*rec), c328 = QORcs_f64<328>(*rec),
         c400 = QORcs_f64<400>(*rec);
  qor_status st = 0;
  CGo_merc_c(d.form, rec->ecc, d.lon1, d.lat1, d.lon2, d.lat2, &c336, &c408, &c392, &c384, &c416,
             &c328, &c400, &st);
  // Neither the constants nor d have reached the record at this point. d is not stored on success
  // either: the caller writes its changed coordinate after this returns, so a refused point does
  // not stay behind beside the old constants.
  if (!qor_ok(st)) return st;
  QORcs_set_f64<336>(*rec, c336);
  // Slot 408 is also the offset of the azimuth row for type 13, so a successful recompute replaces
  // the azimuth that row refers to with the one the library leaves.
  QORcs_set_f64<408>(*rec, c408);
  QORcs_set_f64<392>(*rec, c392);
  QORcs_set_f64<384>(*rec, c384);
  QORcs_set_f64<416>(*rec, c416);
  QORcs_set_f64<328>(*rec, c328);
  QORcs_set_f64<400>(*rec, c400);
  return plain(st);
}

// True when two longitudes lie on one meridian or on opposite meridians.
bool same_or_opposite_meridian(double a, double b) {
  // Remainder by pi, not 2 pi, folds the same and the opposite meridian onto 0. With a = 190 and b
  // = -170 degrees the difference is 360, with a = 190 and b = 10 it is 180; both give 0 and are
  // caught. For a = 100 and b = 10 the result is 90 degrees, so the pair passes. The tolerance
  // covers the rounding of pi and of the subtraction.
  const double d = std::fabs(std::remainder(a - b, kPi));
  return d < 1e-12;
}

// Brings lon within pi of ref.
double within_pi_of(double lon, double ref) {
  // One turn at most is added or taken away, so the result is within pi only when the two start no
  // more than 3 pi apart. Example: lon = 170 and ref = -170 degrees give ref - lon = -340, so lon
  // becomes -190, 20 degrees from ref. The result may therefore lie outside -180..180. A
  // difference of exactly pi is left alone.
  if (ref - lon < -kPi) return lon - 2 * kPi;
  if (ref - lon > kPi) return lon + 2 * kPi;
  return lon;
}

// ---- local space rectangular (32) -------------------------------------------------------

struct lsr_def {
  // The inputs of the local space construction, as a trial copy. With in_type 1 the system is
  // defined by its origin and azimuth, with 2 by the points P1 and P2; both sets are carried
  // whichever form is in use.
  std::int16_t in_type;
  double lon0, lat0, h0, az;
  double lonP1, latP1, h1, lonP2, latP2, h2;
};
lsr_def lsr_of(const cs_rec& r) {
  const cs_tp_lsr& t = r.type_prm.lsr;
  return {t.lsr_in_type, r.lon0, r.lat0,  t.h0,    t.Az, t.lonP1,
          t.latP1,       t.h1,   t.lonP2, t.latP2, t.h2};
}

// Runs CGlsr_c on d; on success stores the constants and the azimuth the
// library leaves (the caller then stores the changed input).
qor_status lsr_recompute(cs_rec* rec, const lsr_def& d) {
  cs_tp_lsr& t = rec->type_prm.lsr;
  // The azimuth goes in and comes back through the same variable, so the value in d may not be the
  // one that ends up in the record. As with the other constants, working on locals keeps a refused
  // construction from leaving half its results there.
  double az = d.az, c1120 = t.derived_1120[0], c1128 = t.derived_1120[1], c1136 = t.derived_1120[2];
  double c1048[9];
  for (int k = 0; k < 9; ++k) c1048[k] = t.derived_1048[k];
  qor_status st = 0;
  CGlsr_c(d.in_type, rec->a, rec->ecc, d.lon0, d.lat0, d.h0, &az, &c1120, &c1128, &c1136, d.lonP1,
          d.latP1, d.h1, d.lonP2, d.latP2, d.h2, c1048, &st);
  if (!qor_ok(st)) return st;
  // This is the only place where store_az_32 gets its azimuth into the record; it does not write
  // the field itself.
  t.Az = az;
  t.derived_1120[0] = c1120;
  t.derived_1120[1] = c1128;
  t.derived_1120[2] = c1136;
  for (int k = 0; k < 9; ++k) t.derived_1048[k] = c1048[k];
  return plain(st);
}

// ---- oblique Lambert (37) and Krovak (49) -----------------------------------------------

struct olam_def {
  // The inputs of the oblique Lambert construction. form follows o_lam_in_type: nonzero defines
  // the system by azimuth, 0 by point 1. A caller may set it apart from the record, as store_az_37
  // does.
  double lon0, lat0, dstp1, dstp2, az;
  std::int32_t form;
};
olam_def olam_of(const cs_rec& r) {
  return {r.lon0,           r.lat0,        r.prj.olam.dstp1,
          r.prj.olam.dstp2, r.prj.olam.Az, r.type_prm.olam.o_lam_in_type};
}

// Runs CGo_lam_c (CGkrovak_c for 49) on d; on success stores the constants
// and, in the azimuth form, point 1 as the library leaves it.
qor_status olam_recompute(cs_rec* rec, const olam_def& d) {
  // Point 1 is not part of olam_def because it is a result here: the callers run this in the
  // azimuth form, where the library works out the point from d.az.
  double lonP1 = rec->prj.olam.lonP1, latP1 = rec->prj.olam.latP1;
  double c1024 = QORcs_f64<1024>(*rec), c1032 = QORcs_f64<1032>(*rec),
         c1040 = QORcs_f64<1040>(*rec), c416 = QORcs_f64<416>(*rec), c352 = QORcs_f64<352>(*rec),
         c344 = QORcs_f64<344>(*rec), c360 = QORcs_f64<360>(*rec), c384 = QORcs_f64<384>(*rec),
         c392 = QORcs_f64<392>(*rec);
  qor_status st = 0;
  // Both constructions have the same signature, so only the pointer depends on the type and the
  // argument list is written once. A change to one signature would stop this line from compiling.
  auto* constants = rec->cs_type == CS_TYPE_KROVAK ? CGkrovak_c : CGo_lam_c;
  constants(rec->ecc, d.lon0, d.lat0, d.dstp1, d.dstp2, d.az, d.form, &lonP1, &latP1, &c1024,
            &c1032, &c1040, &c416, &c352, &c344, &c360, &c384, &c392, &st);
  if (!qor_ok(st)) return st;
  // d.az and the other inputs are not written back. A caller that changed one, such as
  // store_az_37, has to store it after success, or the new point 1 would stand beside the old
  // azimuth.
  rec->prj.olam.lonP1 = lonP1;
  rec->prj.olam.latP1 = latP1;
  QORcs_set_f64<1024>(*rec, c1024);
  QORcs_set_f64<1032>(*rec, c1032);
  QORcs_set_f64<1040>(*rec, c1040);
  QORcs_set_f64<416>(*rec, c416);
  QORcs_set_f64<352>(*rec, c352);
  QORcs_set_f64<344>(*rec, c344);
  QORcs_set_f64<360>(*rec, c360);
  QORcs_set_f64<384>(*rec, c384);
  QORcs_set_f64<392>(*rec, c392);
  return plain(st);
}

// Geodesic azimuth from (lon0, lat0) to (lon, lat).
qor_status azimuth_to(const cs_rec* rec, double lon0, double lat0, double lon, double lat,
                      double* az) {
  // The reverse azimuth and the distance are required by the call but not used. The callers
  // receive az in a local and copy it to the record only when the status is good, so a failed
  // geodesic leaves the stored azimuth in place.
  double az2 = 0.0, s12 = 0.0;
  qor_status st = 0;
  CGgeodesic_inv(point_rec{lon0, lat0, 0.0}, point_rec{lon, lat, 0.0}, rec->a, rec->ecc, az, &az2,
                 &s12, &st);
  return qor_ok(st) ? plain(st) : st;
}

// ---- rectified skew orthomorphic (35) ---------------------------------------------------

qor_status rso_recompute(cs_rec* rec, double lon0, double lat0, double az) {
  // The three inputs are parameters because store_az_35 tries a new azimuth, while
  // QORdefinition_recompute passes the stored one. None of them is written here; only the four
  // constants are.
  double c384 = QORcs_f64<384>(*rec), c392 = QORcs_f64<392>(*rec), c416 = QORcs_f64<416>(*rec),
         c400 = QORcs_f64<400>(*rec);
  qor_status st = 0;
  CGrso_c(rec->ecc, lon0, lat0, az, &c384, &c392, &c416, &c400, &st);
  if (!qor_ok(st)) return st;
  QORcs_set_f64<384>(*rec, c384);
  QORcs_set_f64<392>(*rec, c392);
  QORcs_set_f64<416>(*rec, c416);
  QORcs_set_f64<400>(*rec, c400);
  return plain(st);
}

// ---- Chamberlin trimetric (38) ----------------------------------------------------------

// The control points, nine doubles from 1040 (longitude, latitude, spare each).
double* chamtri_points(cs_rec* rec) {
  return reinterpret_cast<double*>(reinterpret_cast<unsigned char*>(rec) +
                                   offsetof(cs_rec, type_prm) + offsetof(cs_tp_chamtri, lam1));
}

// Runs CGchamtri_c on the record as it stands (the forward callback reads
// it): the library may move the centre and the azimuth. On failure the
// record is put back to saved.
qor_status chamtri_recompute(cs_rec* rec, const cs_rec& saved) {
  // What a refusal undoes depends on when the caller took saved. store_chamtri copies the record
  // before writing the new coordinate, so the coordinate is undone too; store_input_type copies it
  // after writing the new form, so the form survives.
  cs_tp_chamtri& t = rec->type_prm.chamtri;
  double A[3] = {}, B[3] = {};
  qor_status st = 0;
  // derived_1112, the centre and the azimuth are handed over as addresses inside rec, the same
  // record the callback is given, so they change while the library is still running. A and B are
  // locals and reach the record only after success.
  CGchamtri_c(QORproj_forward, rec, t.chamtri_in_type, rec->ecc, chamtri_points(rec), A, B,
              t.derived_1112, &rec->lon0, &rec->lat0, &t.Az, &st);
  if (!qor_ok(st)) {
    *rec = saved;
    return st;
  }
  // The two arrays are not kept in the order of the call: B goes to slots 312 to 328 and A to 336
  // to 352. Swapping them would compile and go unnoticed here.
  QORcs_set_f64<312>(*rec, B[0]);
  QORcs_set_f64<320>(*rec, B[1]);
  QORcs_set_f64<328>(*rec, B[2]);
  QORcs_set_f64<336>(*rec, A[0]);
  QORcs_set_f64<344>(*rec, A[1]);
  QORcs_set_f64<352>(*rec, A[2]);
  return plain(st);
}

// A control point coordinate: stored first (the callback reads the record),
// put back when the library refuses.
template <double cs_tp_chamtri::*field>
qor_status store_chamtri(double v, cs_rec* rec) {
  // This copy has to come before the assignment below; taken after it, it would hold the new
  // coordinate and a refusal could not bring the old one back.
  const cs_rec saved = *rec;
  rec->type_prm.chamtri.*field = v;
  return chamtri_recompute(rec, saved);
}

// ---- checks -----------------------------------------------------------------------------

qor_status check_lat(double* v, const cs_rec*) {
  // The value is replaced by the library's form of it, so the store routine must use the checked
  // value and not the one first entered. The library's own status is dropped: a refusal becomes
  // the parameter's status, and a warning becomes plain success.
  qor_status st = 0;
  CGverify_lat(*v, v, &st);
  return qor_ok(st) ? QOR_S_SUCCESS : QOR_E_PT_LAT;
}
qor_status check_lon(double* v, const cs_rec*) {
  qor_status st = 0;
  CGverify_lon(*v, v, &st);
  return qor_ok(st) ? QOR_S_SUCCESS : QOR_E_PT_LON;
}

// ---- azimuth ----------------------------------------------------------------------------

qor_status store_az_13(double az, cs_rec* rec) {
  // An azimuth of zero and one at a right angle are refused before anything is written, so the
  // record is unchanged on this error.
  if (az == 0.0 || near_right_angle(az)) return QOR_E_AZIMUTH;
  rec->prj.omerc_az.az = az;
  rec->variant = 1;
  // Setting an azimuth turns the system back into the centre and azimuth form. A two-point
  // definition may have left its own centre latitude in lat0 and slot 336 (see store_latcp), so
  // both are set from the map centre again.
  rec->lat0 = rec->prj.omerc_az.lat_mapctr;
  QORcs_set_f64<336>(*rec, rec->prj.omerc_az.lat_mapctr);
  return QOR_S_SUCCESS;
}
qor_status store_az_32(double az, cs_rec* rec) {
  rec->type_prm.lsr.lsr_in_type = 1;  // stays even when the library refuses
  // Read after the form has been set, so that d carries in_type 1 and the library uses d.az rather
  // than the two points.
  lsr_def d = lsr_of(*rec);
  d.az = az;
  return lsr_recompute(rec, d);
}
qor_status store_az_35(double az, cs_rec* rec) {
  const qor_status st = rso_recompute(rec, rec->lon0, rec->lat0, az);
  if (!qor_ok(st)) return QOR_E_AZIMUTH;
  rec->prj.t35.Az = az;
  return st;
}
qor_status store_az_38(double az, cs_rec* rec) {
  // Copied before the new azimuth is written, so a refusal brings the old one back. After success
  // the record holds what the library leaves in Az, which need not be the value entered.
  const cs_rec saved = *rec;
  rec->type_prm.chamtri.Az = az;
  const qor_status st = chamtri_recompute(rec, saved);
  return qor_ok(st) ? st : QOR_E_AZIMUTH;
}
qor_status store_az_37(double az, cs_rec* rec) {
  olam_def d = olam_of(*rec);
  d.az = az;
  // Forcing the azimuth form for this one run moves point 1 to match the new azimuth. A system
  // defined by its point therefore stays consistent: deriving the azimuth from the stored point
  // later leads back to this value, up to rounding.
  d.form = 1;  // point 1 from the azimuth; o_lam_in_type stays
  const qor_status st = olam_recompute(rec, d);
  if (!qor_ok(st)) return QOR_E_AZIMUTH;
  rec->prj.olam.Az = az;
  return st;
}

// Builds the row that differs between types only in type, place and store routine. The offset and
// the store routine must refer to the same azimuth, since the shared row routines read by offset
// while the store routine writes a named field.
constexpr qor_param azimuth_row(std::int16_t type, std::size_t offset,
                                qor_status (*store)(double, cs_rec*)) {
  return {"azimuth",      qor_text_kind::angle, offset, qor_field::f64, qor_types({type}),
          QOR_TYPES_NONE, qor_types({type}),    0,      nullptr,        nullptr,
          store};
}
constexpr qor_param kAz13 = azimuth_row(CS_TYPE_OBLIQUE_MERCATOR, 408, store_az_13);
constexpr qor_param kAz32 =
    azimuth_row(CS_TYPE_LSR, offsetof(cs_rec, type_prm) + offsetof(cs_tp_lsr, Az), store_az_32);
constexpr qor_param kAz35 = azimuth_row(CS_TYPE_RSO, 408, store_az_35);
constexpr qor_param kAz37 = azimuth_row(CS_TYPE_OBLIQUE_LAMBERT, 408, store_az_37);
constexpr qor_param kAz38 = azimuth_row(
    CS_TYPE_CHAMBERLIN, offsetof(cs_rec, type_prm) + offsetof(cs_tp_chamtri, Az), store_az_38);
// The one azimuth row without a store routine: no construction for type 45 is run here, and
// QORdefinition_recompute leaves that type alone as well.
constexpr qor_param kAz45 = azimuth_row(CS_TYPE_LABORDE, 408, nullptr);

// A row no type uses: every routine answers QOR_E_NOT_APPLICABLE.
constexpr qor_param kUnused{
    "", qor_text_kind::real, 0, qor_field::f64, QOR_TYPES_NONE, QOR_TYPES_NONE, QOR_TYPES_NONE, 0};

// The rows are constants with static storage, so the returned reference stays valid. Krovak (49)
// is not listed and gets kUnused, although QORdefinition_recompute does handle its azimuth.
const qor_param& azimuth_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_OBLIQUE_MERCATOR: return kAz13;
    case CS_TYPE_LSR: return kAz32;
    case CS_TYPE_RSO: return kAz35;
    case CS_TYPE_OBLIQUE_LAMBERT: return kAz37;
    case CS_TYPE_CHAMBERLIN: return kAz38;
    case CS_TYPE_LABORDE: return kAz45;
    default: return kUnused;
  }
}

// ---- point 1 ----------------------------------------------------------------------------

constexpr std::size_t kLsr = offsetof(cs_rec, type_prm);

qor_status store_pt1_lat_13(double lat, cs_rec* rec) {
  const bool two_point = rec->variant == 2;
  // Point 2 is compared only in the two-point form; in the other form its latitude takes no part
  // in the definition. The comparison is exact, so the two latitudes may be as close as the
  // library accepts.
  if (lat == 0.0 || near_right_angle(lat) || (two_point && lat == rec->prj.omerc_2pt.lat2))
    return QOR_E_PT_LAT;
  omerc_def d = omerc_of(*rec);
  // A variant other than 2 is passed as form 1, so a record whose variant is still 0 is treated as
  // centre and azimuth. The variant in the record is not changed.
  d.form = two_point ? 2 : 1;
  d.lat1 = lat;
  // Whatever the library's reason for refusing, the caller sees QOR_E_NOT_APPLICABLE, and warnings
  // are not passed on. The point setters for type 13 share this rule.
  if (!qor_ok(omerc_recompute(rec, d, QORcs_f64<336>(*rec)))) return QOR_E_NOT_APPLICABLE;
  rec->prj.omerc_2pt.lat1 = lat;
  return QOR_S_SUCCESS;
}
qor_status store_pt1_lon_13(double lon, cs_rec* rec) {
  // Without the two-point form there is no second meridian to compare with, so the longitude goes
  // straight to the map centre and no construction is run.
  if (rec->variant != 2) {
    rec->prj.omerc_az.lon_mapctr = lon;
    return QOR_S_SUCCESS;
  }
  const double lon2 = rec->prj.omerc_2pt.lon2;
  // The test comes before the shift: once opposite meridians are ruled out, the shorter way round
  // is unambiguous. With lon2 at -170 degrees, an entry of 170 passes and is stored as -190.
  if (same_or_opposite_meridian(lon, lon2)) return QOR_E_PT_LON;
  lon = within_pi_of(lon, lon2);
  omerc_def d = omerc_of(*rec);
  d.form = 2;
  d.lon1 = lon;
  if (!qor_ok(omerc_recompute(rec, d, QORcs_f64<336>(*rec)))) return QOR_E_NOT_APPLICABLE;
  rec->prj.omerc_2pt.lon1 = lon;
  return QOR_S_SUCCESS;
}
qor_status store_pt2_lat_13(double lat, cs_rec* rec) {
  // Latitude 0 passes this test for point 2, whereas store_pt1_lat_13 refuses it for point 1.
  if (lat == rec->prj.omerc_2pt.lat1 || near_right_angle(lat)) return QOR_E_PT_LAT;
  omerc_def d = omerc_of(*rec);
  d.lat2 = lat;
  if (!qor_ok(omerc_recompute(rec, d, QORcs_f64<336>(*rec)))) return QOR_E_NOT_APPLICABLE;
  rec->prj.omerc_2pt.lat2 = lat;
  return QOR_S_SUCCESS;
}
qor_status store_pt2_lon_13(double lon, cs_rec* rec) {
  const double lon1 = rec->prj.omerc_2pt.lon1;
  if (same_or_opposite_meridian(lon, lon1)) return QOR_E_PT_LON;
  // Here point 1 is the fixed reference and point 2 is shifted, the reverse of store_pt1_lon_13.
  // Only the longitude being entered moves, so editing one point does not rewrite the other.
  lon = within_pi_of(lon, lon1);
  omerc_def d = omerc_of(*rec);
  d.lon2 = lon;
  if (!qor_ok(omerc_recompute(rec, d, QORcs_f64<336>(*rec)))) return QOR_E_NOT_APPLICABLE;
  rec->prj.omerc_2pt.lon2 = lon;
  return QOR_S_SUCCESS;
}

// The LSR setters: one input replaced, the construction re-run, then the value.
template <double lsr_def::*input, double cs_tp_lsr::*field>
qor_status store_lsr(double v, cs_rec* rec) {
  // The two template arguments must name the same quantity, one in the trial copy and one in the
  // record. A mismatched pair would still compile, as both are doubles, but would test one value
  // and store another.
  lsr_def d = lsr_of(*rec);
  d.*input = v;
  const qor_status st = lsr_recompute(rec, d);
  if (!qor_ok(st)) return st;
  rec->type_prm.lsr.*field = v;
  return st;
}

qor_status store_pt1_lat_37(double lat, cs_rec* rec) {
  double az = 0.0;
  // The azimuth is computed with the new latitude before either is stored, so point 1 and the
  // azimuth change together or not at all. store_az_37 keeps the same pair consistent from the
  // other side.
  const qor_status st = azimuth_to(rec, rec->lon0, rec->lat0, rec->prj.olam.lonP1, lat, &az);
  if (!qor_ok(st)) return st;
  rec->prj.olam.latP1 = lat;
  rec->prj.olam.Az = az;
  return st;
}
qor_status store_pt1_lon_37(double lon, cs_rec* rec) {
  double az = 0.0;
  const qor_status st = azimuth_to(rec, rec->lon0, rec->lat0, lon, rec->prj.olam.latP1, &az);
  if (!qor_ok(st)) return st;
  rec->prj.olam.lonP1 = lon;
  rec->prj.olam.Az = az;
  return st;
}

// These three adapters only give the shared move routine the signature a row needs and name the
// axis; its status is passed on unchanged.
qor_status store_lhs_lon(double v, cs_rec* rec) {
  return QORpersp_move_lhs_origin(rec, qor_lhs_axis::lon, v);
}
qor_status store_lhs_lat(double v, cs_rec* rec) {
  return QORpersp_move_lhs_origin(rec, qor_lhs_axis::lat, v);
}
qor_status store_lhs_h(double v, cs_rec* rec) {
  return QORpersp_move_lhs_origin(rec, qor_lhs_axis::h, v);
}

// check may be null, as it is for the heights, which have no range to verify. store gets the value
// after any check, so a longitude or latitude arrives there in the form CGverify_lon or
// CGverify_lat leaves it.
constexpr qor_param point_row(const char* name, qor_text_kind kind, std::int16_t type,
                              std::size_t offset, qor_status (*check)(double*, const cs_rec*),
                              qor_status (*store)(double, cs_rec*)) {
  return {
      name, kind,    offset, qor_field::f64, qor_types({type}), QOR_TYPES_NONE, qor_types({type}),
      0,    nullptr, check,  store};
}
constexpr auto kLon = qor_text_kind::longitude;
constexpr auto kLat = qor_text_kind::latitude;
constexpr auto kHgt = qor_text_kind::height;
constexpr std::size_t kPersp = offsetof(cs_rec, type_prm);

// The literal offsets must stay equal to the places of lon1, lat1, lon2 and lat2 in prj.omerc_2pt.
// The compiler does not check this, and a change in the layout of cs_rec would make these rows
// refer to other fields than the setters write.
constexpr qor_param kPt1Lon13 =
    point_row("lon1", kLon, CS_TYPE_OBLIQUE_MERCATOR, 312, check_lon, store_pt1_lon_13);
constexpr qor_param kPt1Lat13 =
    point_row("lat1", kLat, CS_TYPE_OBLIQUE_MERCATOR, 320, check_lat, store_pt1_lat_13);
constexpr qor_param kPt2Lon13 =
    point_row("lon2", kLon, CS_TYPE_OBLIQUE_MERCATOR, 368, check_lon, store_pt2_lon_13);
constexpr qor_param kPt2Lat13 =
    point_row("lat2", kLat, CS_TYPE_OBLIQUE_MERCATOR, 376, check_lat, store_pt2_lat_13);

constexpr qor_param kPt1Lon32 =
    point_row("lonP1", kLon, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, lonP1), check_lon,
              store_lsr<&lsr_def::lonP1, &cs_tp_lsr::lonP1>);
constexpr qor_param kPt1Lat32 =
    point_row("latP1", kLat, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, latP1), check_lat,
              store_lsr<&lsr_def::latP1, &cs_tp_lsr::latP1>);
constexpr qor_param kPt1H32 = point_row("h1", kHgt, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, h1),
                                        nullptr, store_lsr<&lsr_def::h1, &cs_tp_lsr::h1>);
constexpr qor_param kPt2Lon32 =
    point_row("lonP2", kLon, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, lonP2), check_lon,
              store_lsr<&lsr_def::lonP2, &cs_tp_lsr::lonP2>);
constexpr qor_param kPt2Lat32 =
    point_row("latP2", kLat, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, latP2), check_lat,
              store_lsr<&lsr_def::latP2, &cs_tp_lsr::latP2>);
constexpr qor_param kPt2H32 = point_row("h2", kHgt, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, h2),
                                        nullptr, store_lsr<&lsr_def::h2, &cs_tp_lsr::h2>);
constexpr qor_param kH0 = point_row("h0", kHgt, CS_TYPE_LSR, kLsr + offsetof(cs_tp_lsr, h0),
                                    nullptr, store_lsr<&lsr_def::h0, &cs_tp_lsr::h0>);

// Slots 368 and 376 hold point 1 here but point 2 for the oblique Mercator. The projection block
// is reused from type to type, so a row must be picked by cs_type and not applied to a record of
// another type.
constexpr qor_param kPt1Lon37 =
    point_row("lonP1", kLon, CS_TYPE_OBLIQUE_LAMBERT, 368, check_lon, store_pt1_lon_37);
constexpr qor_param kPt1Lat37 =
    point_row("latP1", kLat, CS_TYPE_OBLIQUE_LAMBERT, 376, check_lat, store_pt1_lat_37);

constexpr qor_param kPt1Lon40 =
    point_row("gp_LHSoriginx", kLon, CS_TYPE_PERSPECTIVE,
              kPersp + offsetof(cs_tp_persp, gp_LHSoriginx), check_lon, store_lhs_lon);
constexpr qor_param kPt1Lat40 =
    point_row("gp_LHSoriginy", kLat, CS_TYPE_PERSPECTIVE,
              kPersp + offsetof(cs_tp_persp, gp_LHSoriginy), check_lat, store_lhs_lat);
constexpr qor_param kPt1H40 =
    point_row("gp_LHSoriginz", kHgt, CS_TYPE_PERSPECTIVE,
              kPersp + offsetof(cs_tp_persp, gp_LHSoriginz), nullptr, store_lhs_h);

constexpr std::size_t kCham = offsetof(cs_rec, type_prm);
constexpr qor_param kPt1Lon38 =
    point_row("lam1", kLon, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, lam1), check_lon,
              store_chamtri<&cs_tp_chamtri::lam1>);
constexpr qor_param kPt1Lat38 =
    point_row("phi1", kLat, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, phi1), check_lat,
              store_chamtri<&cs_tp_chamtri::phi1>);
constexpr qor_param kPt2Lon38 =
    point_row("lam2", kLon, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, lam2), check_lon,
              store_chamtri<&cs_tp_chamtri::lam2>);
constexpr qor_param kPt2Lat38 =
    point_row("phi2", kLat, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, phi2), check_lat,
              store_chamtri<&cs_tp_chamtri::phi2>);
constexpr qor_param kPt3Lon38 =
    point_row("lam3", kLon, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, lam3), check_lon,
              store_chamtri<&cs_tp_chamtri::lam3>);
constexpr qor_param kPt3Lat38 =
    point_row("phi3", kLat, CS_TYPE_CHAMBERLIN, kCham + offsetof(cs_tp_chamtri, phi3), check_lat,
              store_chamtri<&cs_tp_chamtri::phi3>);

const qor_param& pt1_lon_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_OBLIQUE_MERCATOR: return kPt1Lon13;
    case CS_TYPE_LSR: return kPt1Lon32;
    case CS_TYPE_OBLIQUE_LAMBERT: return kPt1Lon37;
    case CS_TYPE_CHAMBERLIN: return kPt1Lon38;
    case CS_TYPE_PERSPECTIVE: return kPt1Lon40;
    default: return kUnused;
  }
}
const qor_param& pt1_lat_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_OBLIQUE_MERCATOR: return kPt1Lat13;
    case CS_TYPE_LSR: return kPt1Lat32;
    case CS_TYPE_OBLIQUE_LAMBERT: return kPt1Lat37;
    case CS_TYPE_CHAMBERLIN: return kPt1Lat38;
    case CS_TYPE_PERSPECTIVE: return kPt1Lat40;
    default: return kUnused;
  }
}
const qor_param& pt1_h_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_LSR: return kPt1H32;
    case CS_TYPE_PERSPECTIVE: return kPt1H40;
    default: return kUnused;
  }
}
// The oblique Lambert and the perspective have a first point but no second one, so they fall
// through to kUnused.
const qor_param& pt2_lon_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_OBLIQUE_MERCATOR: return kPt2Lon13;
    case CS_TYPE_LSR: return kPt2Lon32;
    case CS_TYPE_CHAMBERLIN: return kPt2Lon38;
    default: return kUnused;
  }
}
const qor_param& pt2_lat_for(std::int16_t type) {
  switch (type) {
    case CS_TYPE_OBLIQUE_MERCATOR: return kPt2Lat13;
    case CS_TYPE_LSR: return kPt2Lat32;
    case CS_TYPE_CHAMBERLIN: return kPt2Lat38;
    default: return kUnused;
  }
}
const qor_param& pt2_h_for(std::int16_t type) { return type == CS_TYPE_LSR ? kPt2H32 : kUnused; }
const qor_param& pt3_lon_for(std::int16_t type) {
  return type == CS_TYPE_CHAMBERLIN ? kPt3Lon38 : kUnused;
}
const qor_param& pt3_lat_for(std::int16_t type) {
  return type == CS_TYPE_CHAMBERLIN ? kPt3Lat38 : kUnused;
}
const qor_param& lsr_h0_for(std::int16_t type) { return type == CS_TYPE_LSR ? kH0 : kUnused; }

// ---- standard parallels of the oblique Lambert ------------------------------------------

qor_status check_dstp1(double* v, const cs_rec*) {
  qor_status st = 0;
  CGverify_lat(*v, v, &st);
  return qor_ok(st) ? QOR_S_SUCCESS : QOR_E_DSTP1;
}
qor_status check_dstp2(double* v, const cs_rec*) {
  qor_status st = 0;
  CGverify_lat(*v, v, &st);
  return qor_ok(st) ? QOR_S_SUCCESS : QOR_E_DSTP2;
}
// The parallel is stored before the Gaussian radius can refuse.
qor_status gauss_radius_of_parallels(cs_rec* rec) {
  // The parallels are stored as angular distances from the centre, so the radius is taken at lat0
  // plus their mean. With lat0 = 40, dstp1 = -5 and dstp2 = 15 degrees, lat is 40 + 10 / 2 = 45
  // degrees.
  double lat = rec->lat0 + (rec->prj.olam.dstp1 + rec->prj.olam.dstp2) / 2;
  qor_status st = 0;
  QORcalc_gauss_radius(&lat, rec, &st);
  return st;
}
qor_status store_dstp1(double v, cs_rec* rec) {
  // Stored first because the helper reads both distances from the record. If it then refuses, the
  // new distance stays, and the caller sees the error together with a changed record.
  rec->prj.olam.dstp1 = v;
  return gauss_radius_of_parallels(rec);
}
qor_status store_dstp2(double v, cs_rec* rec) {
  rec->prj.olam.dstp2 = v;
  return gauss_radius_of_parallels(rec);
}
constexpr qor_param kDstp1{"dstp1",
                           qor_text_kind::angle,
                           312,
                           qor_field::f64,
                           qor_types({CS_TYPE_OBLIQUE_LAMBERT}),
                           QOR_TYPES_NONE,
                           qor_types({CS_TYPE_OBLIQUE_LAMBERT}),
                           QOR_E_DSTP1,
                           nullptr,
                           check_dstp1,
                           store_dstp1,
                           true};
constexpr qor_param kDstp2{"dstp2",
                           qor_text_kind::angle,
                           320,
                           qor_field::f64,
                           qor_types({CS_TYPE_OBLIQUE_LAMBERT}),
                           QOR_TYPES_NONE,
                           qor_types({CS_TYPE_OBLIQUE_LAMBERT}),
                           QOR_E_DSTP2,
                           nullptr,
                           check_dstp2,
                           store_dstp2,
                           true};

// ---- centre latitude of the two-point oblique Mercator ----------------------------------

qor_status store_latcp(double lat, cs_rec* rec) {
  qor_status st = 0;
  CGverify_lon(rec->prj.omerc_2pt.lon2, &rec->prj.omerc_2pt.lon2, &st);  // stays normalised
  if (!qor_ok(st)) return QOR_E_PT_LON;
  // Built after lon2 has been verified, so the construction sees the same longitude the record now
  // holds.
  omerc_def d = omerc_of(*rec);
  d.form = 2;
  if (!qor_ok(omerc_recompute(rec, d, lat))) return QOR_E_NOT_APPLICABLE;
  // Taken from slot 336 rather than from lat, so that lat0 shows the centre latitude the
  // construction has settled on. The variant changes only now, after success, so a refused
  // latitude does not turn an azimuth system into a two-point one.
  rec->lat0 = QORcs_f64<336>(*rec);
  rec->variant = 2;
  return QOR_S_SUCCESS;
}
// The formatter shows lat0.
constexpr qor_param kLatcp{"latcp",
                           qor_text_kind::latitude,
                           offsetof(cs_rec, lat0),
                           qor_field::f64,
                           qor_types({CS_TYPE_OBLIQUE_MERCATOR}),
                           QOR_TYPES_NONE,
                           qor_types({CS_TYPE_OBLIQUE_MERCATOR}),
                           0,
                           nullptr,
                           check_lat,
                           store_latcp,
                           true};

// ---- definition form --------------------------------------------------------------------

qor_status store_input_type(double value, cs_rec* rec) {
  const auto form = static_cast<std::int16_t>(value);
  switch (rec->cs_type) {
    case CS_TYPE_LSR: {
      // Taken before the form is touched, so the later refusals can restore the record completely.
      // A refusal of the first recompute below returns without using it and leaves the form at 1.
      const cs_rec saved = *rec;
      rec->type_prm.lsr.lsr_in_type = 1;
      if (form != 2) return QOR_S_SUCCESS;
      lsr_def d = lsr_of(*rec);
      d.in_type = 1;
      // The two-point form is derived from the azimuth form: this run brings the constants and
      // azimuth up to date, and the inverse below depends on them. Old points in the record have
      // no influence on it.
      qor_status st = lsr_recompute(rec, d);
      if (!qor_ok(st)) return st;
      // Point 2 through the inverse, which needs the derived constants of the
      // whole record (plane scaling, record version) that only the constants
      // routine sets: computed on a copy, so that a freshly selected record
      // gets its true second point and the record keeps its other fields.
      cs_rec work = *rec;
      QORcalc_cs_constants(&work, QOR_CONST_SECONDARY, &st);
      // A plane point 100000 units along the first axis from (0, 0), at height 0. The inverse
      // overwrites it in place, so afterwards x is the longitude, y the latitude and z the height
      // of point 2.
      point_rec p{100000.0, 0.0, 0.0};
      if (qor_ok(st)) QORenh_to_llh(&work, 1, &p, &p, &st);
      if (!qor_ok(st)) {
        *rec = saved;  // no two-point form with a stale second point
        return st;
      }
      cs_tp_lsr& t = rec->type_prm.lsr;
      t.lsr_in_type = 2;
      // Point 1 is the origin itself, with its height, so together with point 2 it describes the
      // same system that the azimuth gave.
      t.lonP1 = rec->lon0;
      t.latP1 = rec->lat0;
      t.h1 = t.h0;
      t.lonP2 = p.x;
      t.latP2 = p.y;
      t.h2 = p.z;
      // The two points must define the system themselves: under a scale
      // factor large enough, (100000, 0) lies within the library's plan
      // tolerance of the origin, and a record the construction refuses could
      // be saved but never read back.
      cs_rec check = *rec;
      // Run on a second copy, so only the verdict counts: on success rec keeps the constants and
      // azimuth from the azimuth run above, and the status returned is that of the inverse.
      const qor_status two = lsr_recompute(&check, lsr_of(check));
      if (!qor_ok(two)) {
        *rec = saved;
        return two;
      }
      return plain(st);
    }
    case CS_TYPE_OBLIQUE_LAMBERT: {
      // In the azimuth form point 1 is recomputed from the stored azimuth; in the point form below
      // the azimuth is recomputed from the stored point 1. Either way the new form is written
      // first and stays if the computation fails.
      if (form != 0) {
        rec->type_prm.olam.o_lam_in_type = 1;
        olam_def d = olam_of(*rec);
        return olam_recompute(rec, d);
      }
      rec->type_prm.olam.o_lam_in_type = 0;
      double az = 0.0;
      const qor_status st =
          azimuth_to(rec, rec->lon0, rec->lat0, rec->prj.olam.lonP1, rec->prj.olam.latP1, &az);
      if (qor_ok(st)) rec->prj.olam.Az = az;
      return st;
    }
    case CS_TYPE_CHAMBERLIN: {
      rec->type_prm.chamtri.chamtri_in_type = form != 0 ? 1 : 0;  // stays on a refusal
      const cs_rec saved = *rec;
      return chamtri_recompute(rec, saved);
    }
    default: return QOR_E_NOT_APPLICABLE;
  }
}
// Offset 0 is not where the form is kept: it lies in a different member for each of the three
// types, so store_input_type has to choose the place. Only a set and a key-in routine are built on
// this row.
constexpr qor_param kInputType{
    "input_type",
    qor_text_kind::integer16,
    0,
    qor_field::i16,
    qor_types({CS_TYPE_LSR, CS_TYPE_OBLIQUE_LAMBERT, CS_TYPE_CHAMBERLIN}),
    QOR_TYPES_NONE,
    QOR_TYPES_NONE,
    0,
    nullptr,
    nullptr,
    store_input_type};

}  // namespace

// Routines whose row depends on the record's type.
#define QOR_TYPED_PARAM_ROUTINES(name, row_for)                              \
  void QORset_##name(double value, cs_rec* rec, qor_status* status) {        \
    QORparam_set(row_for(rec->cs_type), value, rec, status);                 \
  }                                                                          \
  void QORkey_in_##name(char* text, cs_rec* rec, qor_status* status) {       \
    QORparam_key_in(row_for(rec->cs_type), text, rec, status);               \
  }                                                                          \
  void QORget_##name(const cs_rec* rec, double* value, qor_status* status) { \
    QORparam_get(row_for(rec->cs_type), rec, value, status);                 \
  }                                                                          \
  void QORformat_##name(const cs_rec* rec, char* text, qor_status* status) { \
    QORparam_format(row_for(rec->cs_type), rec, text, status);               \
  }

// Each use defines a set, key-in, get and format routine that picks its row from cs_type at the
// time of the call, so rec must not be null. After a change of type the same routine works on
// another field, or answers that the parameter does not apply.
QOR_TYPED_PARAM_ROUTINES(azimuth, azimuth_for)
QOR_TYPED_PARAM_ROUTINES(pt1_lon, pt1_lon_for)
QOR_TYPED_PARAM_ROUTINES(pt1_lat, pt1_lat_for)
QOR_TYPED_PARAM_ROUTINES(pt1_h, pt1_h_for)
QOR_TYPED_PARAM_ROUTINES(pt2_lon, pt2_lon_for)
QOR_TYPED_PARAM_ROUTINES(pt2_lat, pt2_lat_for)
QOR_TYPED_PARAM_ROUTINES(pt2_h, pt2_h_for)
QOR_TYPED_PARAM_ROUTINES(pt3_lon, pt3_lon_for)
QOR_TYPED_PARAM_ROUTINES(pt3_lat, pt3_lat_for)
QOR_TYPED_PARAM_ROUTINES(lsr_h0, lsr_h0_for)
#undef QOR_TYPED_PARAM_ROUTINES

QOR_PARAM_ROUTINES(dstp1, double, kDstp1)
QOR_PARAM_ROUTINES(dstp2, double, kDstp2)

void QORset_latcp(double value, cs_rec* rec, qor_status* status) {
  QORparam_set(kLatcp, value, rec, status);
  // A warning from the shared routine is turned into plain success here; QORkey_in_latcp passes it
  // on.
  if (qor_ok(*status)) *status = QOR_S_SUCCESS;
}
void QORkey_in_latcp(char* text, cs_rec* rec, qor_status* status) {
  QORparam_key_in(kLatcp, text, rec, status);
}

// The form travels as a double because the row routines share one value type; a 16-bit integer
// survives the trip exactly and is cast back in store_input_type.
void QORset_input_type(std::int16_t form, cs_rec* rec, qor_status* status) {
  QORparam_set(kInputType, form, rec, status);
}

void QORkey_in_input_type(char* text, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  // Only the first character decides, and a null text counts as empty. For local space "1" and
  // "12" both give form 1, and anything else, an empty text included, gives 2. For the other two
  // types only a leading 0 gives form 0.
  const char first = text ? text[0] : '\0';
  std::int16_t form = 0;
  switch (rec->cs_type) {
    case CS_TYPE_LSR: form = first == '1' ? 1 : 2; break;
    case CS_TYPE_OBLIQUE_LAMBERT:
      form = first == '0' ? 0 : 1;
      // Written before the set routine runs, so the chosen form stays even if that routine fails.
      // Local space has no such line, because store_input_type may have to put its whole record
      // back.
      rec->type_prm.olam.o_lam_in_type = form;
      break;
    case CS_TYPE_CHAMBERLIN:
      form = first == '0' ? 0 : 1;
      rec->type_prm.chamtri.chamtri_in_type = form;
      break;
    default: *status = QOR_E_NOT_APPLICABLE; return;
  }
  QORset_input_type(form, rec, status);
}

qor_status QORchamtri_recompute(cs_rec* rec) {
  if (rec->cs_type != CS_TYPE_CHAMBERLIN) return QOR_E_NOT_APPLICABLE;
  // The copy is of the record as it stands, so a refusal undoes only what the library itself wrote
  // during this run.
  const cs_rec saved = *rec;
  return chamtri_recompute(rec, saved);
}

// Brings the derived values back in line with the stored definition, without any new input. Types
// outside the switch, the oblique Mercator among them, are returned as success with nothing
// changed, so success does not by itself mean that a construction was run.
qor_status QORdefinition_recompute(cs_rec* rec) {
  switch (rec->cs_type) {
    case CS_TYPE_LSR:
      return lsr_recompute(rec, lsr_of(*rec));
    case CS_TYPE_RSO:
      return rso_recompute(rec, rec->lon0, rec->lat0, rec->prj.t35.Az);
    case CS_TYPE_OBLIQUE_LAMBERT:
    case CS_TYPE_KROVAK: {
      // The azimuth form runs the construction (Krovak's own constants for
      // 49); the point form derives the azimuth towards point 1.
      if (rec->type_prm.olam.o_lam_in_type != 0) return olam_recompute(rec, olam_of(*rec));
      double az = 0.0;
      const qor_status st =
          azimuth_to(rec, rec->lon0, rec->lat0, rec->prj.olam.lonP1, rec->prj.olam.latP1, &az);
      // When the geodesic fails the old azimuth stays and the status is returned, so a caller that
      // ignores the status would go on with an azimuth that may not match point 1.
      if (qor_ok(st)) rec->prj.olam.Az = az;
      return st;
    }
    case CS_TYPE_CHAMBERLIN:
      return QORchamtri_recompute(rec);
    default:
      return QOR_S_SUCCESS;
  }
}
