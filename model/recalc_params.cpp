/*  Recomputation of dependent parameters after the ellipsoid, datum or
 *  sphere of a record changed.
 *
 *  Source:     Mercator relations: the scale of the parallel phi,
 *              k = cos(phi) / sqrt(1 - e^2 sin^2(phi)), and its inverse;
 *              the rest are the library's.
 *  Deviations: a Mercator scale factor above 1 has no latitude of true
 *              scale: lat_t_s is then left as it was. Krovak (49) takes its
 *              own constants routine, which has the arguments of the oblique
 *              Lambert one.
 *  Accuracy:   closed forms, to rounding.
 *  Domain:     every cs_type; types without dependents only re-key the sphere.
 */
#include "model/recalc_params.h"

#include <cmath>
#include <cstdio>

#include "model/oblique_params.h"
#include "model/param_pattern.h"
#include "model/sphere_params.h"
#include "platform/cg/cg_proj_a.h"

namespace {

constexpr std::int16_t kMercator = 1;
constexpr std::int16_t kPolarStereoNorth = 3;
constexpr std::int16_t kPolarStereoSouth = 4;
constexpr std::int16_t kStereographic = 22;
constexpr std::int16_t kUps = 33;
constexpr std::int16_t kObliqueLambert = 37;
constexpr std::int16_t kKrovak = 49;
constexpr std::int16_t kFormLatTs = 1;  // the latitude of true scale is given

void mercator(cs_rec& r) {
  const double e2 = r.ecc_sq;
  if (r.variant == kFormLatTs) {
    const double s = std::sin(r.lat_t_s);
    r.srf = std::cos(r.lat_t_s) / std::sqrt(1.0 - e2 * s * s);
    return;
  }
  const double k2 = r.srf * r.srf;
  const double arg = (1.0 - k2) / (1.0 - k2 * e2);
  if (!(arg >= 0.0 && arg <= 1.0)) return;  // no latitude has that scale
  const double phi = std::asin(std::sqrt(arg));
  r.lat_t_s = r.lat0 < 0.0 ? -phi : phi;
}

qor_status stereographic(cs_rec& r) {
  double c344 = 0, c400 = 0, c352 = 0;
  qor_status st = 0;
  CGstereo_c(r.ecc, r.lat0, &c344, &c400, &c352, &st);
  if (!qor_ok(st)) return st;
  QORcs_set_f64<344>(r, c344);
  QORcs_set_f64<400>(r, c400);
  QORcs_set_f64<352>(r, c352);
  if (r.cs_type != kUps && r.variant == kFormLatTs) {
    double srf = r.srf;
    CGstereo_latTs(r.ecc, r.lon0, r.lat0, c344, c400, c352, r.lat_t_s, &srf, &st);
    if (qor_ok(st)) r.srf = srf;
  } else {
    double lat_ts = r.lat_t_s;
    CGstereo_sTlat(r.ecc, r.lon0, r.lat0, c344, c400, c352, r.srf, &lat_ts, &st);
    if (qor_ok(st)) r.lat_t_s = lat_ts;
  }
  return st;
}

}  // namespace

void QORrecalc_dependent_params(cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  char text[QOR_PARAM_TEXT_SIZE] = {};
  std::snprintf(text, sizeof text, "%d", rec->spher_model);
  QORkey_in_spher_model(text, rec, status);
  switch (rec->cs_type) {
    case kMercator:  // no library call: the sphere's status stays
      mercator(*rec);
      break;
    case kPolarStereoNorth:
    case kPolarStereoSouth:
    case kStereographic:
    case kUps:
      *status = stereographic(*rec);
      break;
    case kObliqueLambert:
    case kKrovak:
      *status = QORdefinition_recompute(rec);
      break;
    default:
      break;
  }
  if (qor_ok(*status)) *status = QOR_S_SUCCESS;
}
