/*  Working and paper units: applying them to the live primary coordinate
 *  system and editing their unit fields.
 *
 *  Every routine that needs the live primary (QORprimary) answers
 *  QOR_E_NOT_APPLICABLE while it is null. Texts are NUL-terminated inside
 *  their buffers of text_size bytes; rewrites never write past text_size.
 *  Unit names longer than a record's label field (2 characters in wu_rec,
 *  3 in pu_rec) are refused like unknown names, so no label is cut.
 */
#pragma once

#include <cstddef>

#include "model/pu_rec.h"
#include "model/wu_rec.h"
#include "qor/status_model.h"

// The design plane is always +-2147483647 UORs.
inline constexpr double QOR_DGN_LIMIT = 2147483647.0;
// Largest number of UORs per paper unit (and paper resolution) accepted.
inline constexpr double QOR_UOR_PER_UNIT_MAX = 4294966240.0;

// Writes the paper units into the live primary: design unit code, UORs per
// metre, sub-units per master, UORs per sub-unit, map scale.
void QORset_primary_units_from_pu(const pu_rec* pu, qor_status* status);
// Writes the working units into the live primary: global origin, design unit
// code, UORs per metre, sub-units and UORs per sub-unit; in a 3-D design the
// z origin, z unit, height storage and z resolution too. A non-geographic
// primary whose map scale is not positive is refused, nothing written.
void QORset_primary_units_from_wu(const wu_rec* wu, qor_status* status);

// Changes the master (x, y) unit of a working-unit record. A geographic
// primary takes only "DG" (the text is upper-cased in place). Unknown name:
// the text is rewritten with xy_label, QOR_E_WU_UNIT, nothing changes.
void QORset_wu_xy_unit(char* name, std::size_t name_size, wu_rec* wu, qor_status* status);
// Changes the z unit of a working-unit record, keeping the UORs per display
// unit. Unknown name: QOR_E_WU_UNIT, nothing changes.
void QORset_wu_z_unit(char* name, std::size_t name_size, wu_rec* wu, qor_status* status);

// Paper-unit text. Formatters write into text (text_size bytes).
// 1/scale with 2 decimals; 1 when the scale is not positive.
void QORformat_pu_scale(const pu_rec* pu, char* text, std::size_t text_size, qor_status* status);
// UORs per paper unit, no decimals; nothing written (QOR_E_NOT_APPLICABLE)
// when unit_name is not a linear unit.
void QORformat_pu_resolution(const pu_rec* pu, char* text, std::size_t text_size,
                             qor_status* status);
// plane_min, plane_centre, plane_max as projection distances in pu->fmt.
void QORformat_pu_plane_min(const pu_rec* pu, char* text, std::size_t text_size,
                            qor_status* status);
void QORformat_pu_plane_centre(const pu_rec* pu, char* text, std::size_t text_size,
                               qor_status* status);
void QORformat_pu_plane_max(const pu_rec* pu, char* text, std::size_t text_size,
                            qor_status* status);

// Key-ins: parse the text, change the record, rewrite the text.
// The scale denominator n of 1:n, keeping the UORs per ground metre.
void QORkey_in_pu_scale(char* text, std::size_t text_size, pu_rec* pu, qor_status* status);
// The paper unit by name, keeping the UORs per paper unit whole.
void QORkey_in_pu_unit(char* text, std::size_t text_size, pu_rec* pu, qor_status* status);
// The UORs per paper unit, 1..4294966240.
void QORkey_in_pu_resolution(char* text, std::size_t text_size, pu_rec* pu, qor_status* status);

// Working-unit resolutions as the working-units form shows and keys them:
// UORs per displayed unit, "%4.10f". The x/y factor is that of the third
// angular unit (the degree) for a geographic primary, else the slot-1
// factor of wu->fmt; z uses the slot-2 factor. QOR_E_NOT_APPLICABLE (text
// untouched) without a primary or a factor.
void QORformat_wu_xy_res(const wu_rec* wu, char* text, std::size_t text_size, qor_status* status);
void QORformat_wu_z_res(const wu_rec* wu, char* text, std::size_t text_size, qor_status* status);
// Key-ins of those values: one number. x/y: not 0, and 1 <= value / the
// primary's map_scale <= QOR_UOR_PER_UNIT_MAX; x_res = y_res = value / the
// factor. z: not 0, a negative value taken positive; z_res = value / the
// factor. The axes' ranges are recomputed (QORset_wu_range's rule).
// Otherwise QOR_E_BAD_TEXT and nothing changes. The text is rewritten with
// the stored resolution either way.
void QORkey_in_wu_xy_res(char* text, std::size_t text_size, wu_rec* wu, qor_status* status);
void QORkey_in_wu_z_res(char* text, std::size_t text_size, wu_rec* wu, qor_status* status);

// The point of an axis's range that a value sets.
enum class qor_wu_point : std::int16_t { origin, minimum, maximum };
// Axis 0 (x), 1 (y) or 2 (z): the design point 0 (origin), the lowest or
// the highest corner set to value (metres; radians on x and y of a
// geographic primary). The global origin GO of the axis moves so that the
// design plane still spans -2147483647 .. 2147483647 UORs, and the other
// two follow the range rule: with res the axis's resolution,
// minimum = (-2147483647 - GO) / res, origin = -GO / res,
// maximum = (2147483647 - GO) / res. A value that is not finite, or whose
// global origin would not be, is QOR_E_BAD_TEXT and changes nothing; an
// axis outside 0..2 QOR_E_NOT_APPLICABLE.
void QORset_wu_range(std::int16_t axis, qor_wu_point point, double value, wu_rec* wu,
                     qor_status* status);
