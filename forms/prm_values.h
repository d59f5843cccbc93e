/*  The standard gadgets of the projection-parameter forms: the offsets of
 *  the values they show and the key-in routine of each.
 *
 *    51 lon0   52 lat0   53 stp1 (type 39: stp)   54 stp2   55 false_east
 *    56 false_north   57 srf   60 lat_t_s   63 azimuth (408 or the type's Az)
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "forms/param_form_kit.h"

namespace qorprm {

inline constexpr std::size_t kLon0 = offsetof(cs_rec, lon0);
inline constexpr std::size_t kLat0 = offsetof(cs_rec, lat0);
inline constexpr std::size_t kFalseEast = offsetof(cs_rec, false_east);
inline constexpr std::size_t kFalseNorth = offsetof(cs_rec, false_north);
inline constexpr std::size_t kSrf = offsetof(cs_rec, srf);
inline constexpr std::size_t kLatTs = offsetof(cs_rec, lat_t_s);
inline constexpr std::size_t kVariant = offsetof(cs_rec, variant);
inline constexpr std::size_t kStp1 = CS_PRJ_OFFSET + offsetof(cs_prj_conic, stp1);
inline constexpr std::size_t kStp2 = CS_PRJ_OFFSET + offsetof(cs_prj_conic, stp2);
inline constexpr std::size_t kAz408 = CS_PRJ_OFFSET + offsetof(cs_prj_t35, Az);

// The field entry of a standard gadget that the form lets the user key
// (one of allowed): QORedit_field with its key-in on rec. False, and
// nothing done, for any other gadget.
bool edit_std(forms_form form, std::int32_t gadget, std::initializer_list<std::int32_t> allowed,
              cs_rec* rec);

}  // namespace qorprm
