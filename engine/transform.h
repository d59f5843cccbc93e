/*  Coordinate kinds of one system, conversions between them, the design-file
 *  mapping and the entry that moves point arrays between systems and kinds.
 *
 *  coord_kind (what an array holds, within one cs_rec): 2 geocentric, 3
 *  design file (UORs of the primary's design file, as doubles), 16/17
 *  geographic, 32/33 projected, 48/49 paper; the odd codes carry orthometric
 *  heights. coord_sel (the caller's choice): 0 geographic, 1 projected, 2
 *  geocentric, 3 design, 4 paper.
 *
 *  Every routine takes count points of `in` and writes `out`, which may be
 *  the same array.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "qor/point_rec.h"
#include "qor/status.h"

struct dt_rec;

using coord_kind = std::int16_t;
using coord_sel = std::int16_t;
// Read-out spaces: 0..2 latitude/longitude, easting/northing, geocentric of
// the primary; 3..5 the same of the secondary (6 and 7 exist only for
// column headings and are refused here).
using coord_space = std::int16_t;

inline constexpr coord_kind COORD_GEOCENTRIC = 2;
inline constexpr coord_kind COORD_DESIGN = 3;
inline constexpr coord_kind COORD_GEOGRAPHIC = 16;
inline constexpr coord_kind COORD_GEOGRAPHIC_ORTHO = 17;
inline constexpr coord_kind COORD_PROJECTED = 32;
inline constexpr coord_kind COORD_PROJECTED_ORTHO = 33;
inline constexpr coord_kind COORD_PAPER = 48;
inline constexpr coord_kind COORD_PAPER_ORTHO = 49;

inline constexpr coord_sel QOR_SEL_GEOGRAPHIC = 0;
inline constexpr coord_sel QOR_SEL_PROJECTED = 1;
inline constexpr coord_sel QOR_SEL_GEOCENTRIC = 2;
inline constexpr coord_sel QOR_SEL_DESIGN = 3;
inline constexpr coord_sel QOR_SEL_PAPER = 4;

// ---- the chain --------------------------------------------------------------

void QORsel_to_kind(const cs_rec* rec, coord_sel sel, coord_kind* kind, qor_status* status);

// Moves points from system `from` and selector from_sel to system `to` (or
// the same system when to is null or from; dt is then not used) and
// selector to_sel, through the datum transformation dt (none, or model 0:
// longitude and latitude pass unchanged). The transformation sees
// ellipsoidal heights, geocentric or projected coordinates by its model;
// when both ends carry orthometric heights the source's are carried across.
// Status: success, the last warning met, or the first failure. A point that
// fails (outside a grid, beyond a projection's domain) gets HUGE_VAL in x, y
// and z and makes the status a failure; every other point is converted
// through the whole chain. A failure that is no point's own (a refused kind,
// a grid that does not open) ends the call.
void QORtransform_points(cs_rec* from, cs_rec* to, dt_rec* dt, std::int32_t count,
                         coord_sel from_sel, const point_rec* in, coord_sel to_sel, point_rec* out,
                         qor_status* status);

// Design points of the live primary to a read-out space and back; spaces 3
// to 5 set use_dir of the live datum transformation (forward for the
// read-out, reverse for the key-in) and leave it so.
void QORdgn_to_space(const point_rec* in, std::int32_t count, coord_space space, point_rec* out,
                     qor_status* status);
void QORspace_to_dgn(const point_rec* in, std::int32_t count, coord_space space, point_rec* out,
                     qor_status* status);

// ---- kinds of one system ------------------------------------------------------

void QORconvert_kind(cs_rec* rec, std::int32_t count, coord_kind from, const point_rec* in,
                     coord_kind to, point_rec* out, qor_status* status);
void QORxyz_to_llh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void QORllh_to_xyz(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void QORenh_to_pu(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);
void QORpu_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                  qor_status* status);

// Heights of one system by its undulation model: flag 0 geographic points,
// 1 projected (datum_apply.h, geoid.cpp).
void QORortho_to_ellip(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status);
void QORellip_to_ortho(cs_rec* rec, std::int16_t flag, std::int32_t count, const point_rec* in,
                       point_rec* out, qor_status* status);

// ---- design-file mapping --------------------------------------------------------

void QORcs_to_dgn(cs_rec* rec, std::int32_t count, coord_kind kind, const point_rec* in,
                  point_rec* out, qor_status* status);
void QORdgn_to_cs(cs_rec* rec, std::int32_t count, const point_rec* in, coord_kind kind,
                  point_rec* out, qor_status* status);
void QORplane_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORdgn_to_plane(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                     qor_status* status);
void QORenh_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void QORdgn_to_enh(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                   qor_status* status);
void QORgeocentric_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
void QORdgn_to_geocentric(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
void QORgeographic_to_dgn(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
void QORdgn_to_geographic(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
// Records of version 1 and lower.
void QORllh_to_dgn_legacy(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
void QORdgn_to_llh_legacy(cs_rec* rec, std::int32_t count, const point_rec* in, point_rec* out,
                          qor_status* status);
