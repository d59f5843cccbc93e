/*  Space oblique Mercator parameters.
 *
 *  Source:     the orbit of a satellite's path and row from the
 *              coordinate-geometry library (CGsomps_get_sat, CGsomps) and the
 *              catalogue "satell.pf" of the parameter-file folder.
 *  Deviations: a path or row beyond 16 bits is refused, not truncated; the
 *              period setters leave the ratio alone while the other period is
 *              not yet a positive number (no division by zero).
 *  Accuracy:   values pass unchanged.
 *  Domain:     cs_type 47 (orbit), 48 (satellite, path, row).
 */
#include "model/som_params.h"

#include <cmath>
#include <numbers>
#include <string>

#include "model/cs_types.h"
#include "platform/cg/cg_proj_special.h"
#include "services/services.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr std::int16_t kSom = CS_TYPE_SOM;
constexpr std::int16_t kSomSat = CS_TYPE_SOM_SATELLITE;

cs_tp_som& som(cs_rec* rec) { return rec->type_prm.som; }

constexpr std::size_t at(std::size_t member) { return offsetof(cs_rec, type_prm) + member; }

// ---- orbit of type 47 -------------------------------------------------------------------

template <qor_status bad>
qor_status positive(double* v, const cs_rec*) {
  return *v > 0.0 ? QOR_S_SUCCESS : bad;  // NaN is refused too
}
template <qor_status bad>
qor_status within_two_pi(double* v, const cs_rec*) {
  return *v >= -kTwoPi && *v <= kTwoPi ? QOR_S_SUCCESS : bad;
}
qor_status eccentricity(double* v, const cs_rec*) {
  return *v >= 0.0 && *v < 1.0 ? QOR_S_SUCCESS : QOR_E_SOM_E_ORBIT;
}
qor_status fourier_terms(double* v, const cs_rec*) {
  return *v >= 1 && *v <= 50 ? QOR_S_SUCCESS : QOR_E_SOM_FOURIER;
}
qor_status simpson_count(double* v, const cs_rec*) {
  return *v >= 3 && *v <= 199 ? QOR_S_SUCCESS : QOR_E_SOM_SIMPSON;
}
qor_status orbit_offset(double* v, const cs_rec*) {
  return *v >= 0 ? QOR_S_SUCCESS : QOR_E_SOM_ORBIT_OFFSET;
}

qor_status store_p1(double p, cs_rec* rec) {
  som(rec).P1 = p;
  if (som(rec).P2 > 0.0) som(rec).P2byP1 = som(rec).P2 / p;
  return QOR_S_SUCCESS;
}
qor_status store_p2(double p, cs_rec* rec) {
  som(rec).P2 = p;
  if (som(rec).P1 > 0.0) som(rec).P2byP1 = p / som(rec).P1;
  return QOR_S_SUCCESS;
}
qor_status store_p2byp1(double r, cs_rec* rec) {
  som(rec).P2byP1 = r;
  if (som(rec).P1 > 0.0) som(rec).P2 = r * som(rec).P1;
  return QOR_S_SUCCESS;
}
qor_status store_simpson(double v, cs_rec* rec) {
  auto n = static_cast<std::int16_t>(v);
  if (n % 2 == 0) {
    som(rec).simpson = static_cast<std::int16_t>(n + 1);
    return QOR_I_SOM_SIMPSON_ODD;
  }
  som(rec).simpson = n;
  return QOR_S_SUCCESS;
}

constexpr qor_param orbit_row(const char* name, qor_text_kind kind, std::size_t offset,
                              qor_field field, qor_status bad,
                              qor_status (*check)(double*, const cs_rec*),
                              qor_status (*store)(double, cs_rec*) = nullptr) {
  return {name, kind,    offset, field, qor_types({kSom}), QOR_TYPES_NONE, qor_types({kSom}),
          bad,  nullptr, check,  store};
}
constexpr auto kF64 = qor_field::f64;
constexpr auto kI16 = qor_field::i16;
constexpr qor_param kP1 = orbit_row("P1", qor_text_kind::real10, at(offsetof(cs_tp_som, P1)), kF64,
                                    QOR_E_SOM_P1, positive<QOR_E_SOM_P1>, store_p1);
constexpr qor_param kP2 = orbit_row("P2", qor_text_kind::real10, at(offsetof(cs_tp_som, P2)), kF64,
                                    QOR_E_SOM_P2, positive<QOR_E_SOM_P2>, store_p2);
constexpr qor_param kP2byP1 =
    orbit_row("P2byP1", qor_text_kind::real10, at(offsetof(cs_tp_som, P2byP1)), kF64,
              QOR_E_SOM_P2BYP1, positive<QOR_E_SOM_P2BYP1>, store_p2byp1);
// A text that does not parse keeps the parser's status.
constexpr qor_param kIncl = orbit_row("i", qor_text_kind::angle, at(offsetof(cs_tp_som, i)), kF64,
                                      0, within_two_pi<QOR_E_SOM_INCL>);
constexpr qor_param kAOrbit =
    orbit_row("a_orbit", qor_text_kind::distance, at(offsetof(cs_tp_som, a_orbit)), kF64,
              QOR_E_SOM_A_ORBIT, positive<QOR_E_SOM_A_ORBIT>);
constexpr qor_param kEOrbit =
    orbit_row("e_orbit", qor_text_kind::real, at(offsetof(cs_tp_som, e_orbit)), kF64,
              QOR_E_SOM_E_ORBIT, eccentricity);
constexpr qor_param kArgPerig =
    orbit_row("arg_perig", qor_text_kind::angle, at(offsetof(cs_tp_som, arg_perig)), kF64, 0,
              within_two_pi<QOR_E_SOM_ARG_PERIG>);
constexpr qor_param kFourier =
    orbit_row("fourier", qor_text_kind::integer16, at(offsetof(cs_tp_som, fourier)), kI16,
              QOR_E_SOM_FOURIER, fourier_terms);
constexpr qor_param kSimpson =
    orbit_row("simpson", qor_text_kind::integer16, at(offsetof(cs_tp_som, simpson)), kI16,
              QOR_E_SOM_SIMPSON, simpson_count, store_simpson);
constexpr qor_param kOrbitOffset =
    orbit_row("orbit_offset", qor_text_kind::integer16, at(offsetof(cs_tp_som, orbit_offset)), kI16,
              QOR_E_SOM_ORBIT_OFFSET, orbit_offset);

// ---- satellite, path and row of type 48 -------------------------------------------------

enum class sat_input { satellite, path, row };

// Computes the orbit of (satellite, path, row) with one of them replaced and
// stores it with the new value only when the library succeeds.
qor_status store_sat(cs_rec* rec, sat_input which, double v) {
  cs_tp_som& s = som(rec);
  std::int16_t satellite = s.satellite;
  std::int32_t path = s.path, row = s.row;
  switch (which) {
    case sat_input::satellite: satellite = static_cast<std::int16_t>(v); break;
    case sat_input::path: path = static_cast<std::int32_t>(v); break;
    case sat_input::row: row = static_cast<std::int32_t>(v); break;
  }
  std::string file;
  qor_status st = 0;
  if (!QORget_pf_path("satell.pf", &file, &st)) return st;
  cg_sat_entry entry{};
  CGsomps_get_sat(file.c_str(), satellite, &entry, &st);
  if (!qor_ok(st)) return QOR_E_SOM_SATELLITE;
  // Paths and rows are 16-bit fields: a value beyond them is no path or row.
  if (which == sat_input::path && (path <= 0 || path > entry.paths || path > INT16_MAX))
    return QOR_E_SOM_PATH;
  if (which == sat_input::row && (row <= 0 || row > entry.rows || row > INT16_MAX))
    return QOR_E_SOM_ROW;
  cg_som_orbit orbit{};
  std::int16_t hemi = 0, offset = 0;
  CGsomps(entry.paths, entry.incl, entry.days, entry.lam_cdeg, entry.rows_desc, row, path, &orbit,
          &hemi, &offset, &st);
  if (!qor_ok(st))
    return which == sat_input::satellite ? QOR_E_SOM_SATELLITE : QOR_E_NOT_APPLICABLE;
  rec->lon0 = orbit.lon0;
  s.P1 = orbit.P1;
  s.P2 = orbit.P2;
  s.P2byP1 = orbit.P2byP1;
  s.i = orbit.i;
  s.a_orbit = orbit.a_orbit;
  s.e_orbit = orbit.e_orbit;
  s.arg_perig = orbit.arg_perig;
  s.som_hemi = hemi;
  s.orbit_offset = offset;
  s.fourier = orbit.fourier;
  s.simpson = orbit.simpson;
  s.som_orbit_given = orbit.som_orbit_given;
  s.satellite = satellite;
  s.path = static_cast<std::int16_t>(path);
  s.row = static_cast<std::int16_t>(row);
  return QOR_S_SUCCESS;
}

qor_status check_satellite(double* v, const cs_rec*) {
  return *v >= 0 ? QOR_S_SUCCESS : QOR_E_SOM_SATELLITE;
}
qor_status store_satellite(double v, cs_rec* rec) {
  return store_sat(rec, sat_input::satellite, v);
}
qor_status store_path(double v, cs_rec* rec) { return store_sat(rec, sat_input::path, v); }
qor_status store_row(double v, cs_rec* rec) { return store_sat(rec, sat_input::row, v); }

// No getter: the key-in leaves the text as typed.
constexpr qor_param kSatellite{"satellite",
                               qor_text_kind::integer16,
                               at(offsetof(cs_tp_som, satellite)),
                               kI16,
                               qor_types({kSomSat}),
                               QOR_TYPES_NONE,
                               QOR_TYPES_NONE,
                               QOR_E_SOM_SATELLITE,
                               nullptr,
                               check_satellite,
                               store_satellite};
constexpr qor_param kPath{"path",
                          qor_text_kind::integer32,
                          at(offsetof(cs_tp_som, path)),
                          kI16,
                          qor_types({kSomSat}),
                          QOR_TYPES_NONE,
                          qor_types({kSomSat}),
                          QOR_E_SOM_PATH,
                          nullptr,
                          nullptr,
                          store_path};
constexpr qor_param kRow{"row",
                         qor_text_kind::integer32,
                         at(offsetof(cs_tp_som, row)),
                         kI16,
                         qor_types({kSomSat}),
                         QOR_TYPES_NONE,
                         qor_types({kSomSat}),
                         QOR_E_SOM_ROW,
                         nullptr,
                         nullptr,
                         store_row};

}  // namespace

QOR_PARAM_ROUTINES(som_p1, double, kP1)
QOR_PARAM_ROUTINES(som_p2, double, kP2)
QOR_PARAM_ROUTINES(som_p2byp1, double, kP2byP1)
QOR_PARAM_ROUTINES(som_incl, double, kIncl)
QOR_PARAM_ROUTINES(som_a_orbit, double, kAOrbit)
QOR_PARAM_ROUTINES(som_e_orbit, double, kEOrbit)
QOR_PARAM_ROUTINES(som_arg_perig, double, kArgPerig)
QOR_PARAM_ROUTINES(som_fourier, std::int16_t, kFourier)
QOR_PARAM_ROUTINES(som_simpson, std::int16_t, kSimpson)
QOR_PARAM_ROUTINES(som_orbit_offset, std::int16_t, kOrbitOffset)
QOR_PARAM_ROUTINES(som_path, std::int32_t, kPath)
QOR_PARAM_ROUTINES(som_row, std::int32_t, kRow)

void QORset_som_satellite(std::int16_t satellite, cs_rec* rec, qor_status* status) {
  QORparam_set(kSatellite, satellite, rec, status);
}
void QORkey_in_som_satellite(char* text, cs_rec* rec, qor_status* status) {
  QORparam_key_in(kSatellite, text, rec, status);
}
