/*  The coordinate-system element: a cs_rec stored in the design file as a
 *  graphic-less element of type 56, and the conversions between the two.
 *
 *  cs_elem, 1536 bytes (768 little-endian words), byte for byte the first
 *  1536 bytes of a cs_rec (model/cs_rec.h), except:
 *    - word 0: the element header: level in bits 0-5, type 56 in bits
 *      8-14, bit 15 deleted. The writer takes the level from the record
 *      and writes type 56, not deleted.
 *    - word 1: words to follow, 766; 254 marks an old 512-byte element,
 *      read and upgraded, never written.
 *    - bytes 24..495: 59 eight-byte slots (24 + 8 i) of VAX D-float, IEEE
 *      in the record. Slots 54 (bytes 456..463: dgn_z_unit_code,
 *      spher_model, v_datum, mag_model) and 58 (488..495: Nhigh,
 *      mag_max_degree) hold 16-bit fields: they are written as they are in
 *      the record. Older writers passed them through the double conversion
 *      (slot 54 not for versions 6 and above 7), which keeps them only when
 *      their top bits happen to form a double of the D-float span; the
 *      reader takes the raw fields when they are valid, else the converted
 *      slot, else defaults with the notice QOR_W_CS_ELEM_FIELDS.
 *    - cs_type 20: the doubles at (360, 376), (368, 400), (392, 408) are
 *      exchanged.
 *    - compat_disp_code, compat_proj_unit, compat_proj_factor carry the
 *      display units in the form of old readers; fmt_image (512..687) the
 *      first 176 bytes of the display format.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cs_rec.h"
#include "model/dgn_hdr_info.h"
#include "qor/status_dgn.h"

inline constexpr std::size_t CS_ELEM_SIZE = CS_ELEM_IMAGE_SIZE;  // 1536
inline constexpr std::size_t CS_ELEM_OLD_SIZE = 512;
inline constexpr std::uint16_t CS_ELEM_TYPE = 56;
inline constexpr std::uint16_t CS_ELEM_WORDS = 766;
inline constexpr std::uint16_t CS_ELEM_OLD_WORDS = 254;
inline constexpr std::size_t CS_ELEM_SLOT_FIRST = 24;
inline constexpr int CS_ELEM_SLOT_COUNT = 59;
inline constexpr int CS_ELEM_SLOT_Z_UNIT = 54;  // dgn_z_unit_code, spher_model, v_datum, mag_model
inline constexpr int CS_ELEM_SLOT_NHIGH = 58;   // Nhigh, mag_max_degree
inline constexpr std::int16_t CS_ELEM_PRIMARY = 0;
inline constexpr std::int16_t CS_ELEM_SECONDARY = 1;
inline constexpr std::int16_t CS_MAG_DEGREE_MAX = 1000;

struct cs_elem {
  unsigned char bytes[CS_ELEM_SIZE];
};
static_assert(sizeof(cs_elem) == 1536);
static_assert(CS_ELEM_SLOT_FIRST + 8 * CS_ELEM_SLOT_Z_UNIT == offsetof(cs_rec, dgn_z_unit_code));
static_assert(CS_ELEM_SLOT_FIRST + 8 * CS_ELEM_SLOT_NHIGH == offsetof(cs_rec, Nhigh));
static_assert(CS_ELEM_SLOT_FIRST + 8 * CS_ELEM_SLOT_COUNT == offsetof(cs_rec, datum_num));

// Builds the element of rec. Also updates rec: elem_words 766, the area and
// volume unit indices of its format (from the names of slots 6 and 7; a
// name the tables lack keeps the index), fmt_image. Status QOR_S_SUCCESS.
void QORcs_to_elem(cs_rec* rec, cs_elem* elem, qor_status* status);

// Reads an element into rec and upgrades it. elem holds the bytes read
// from the design file from the element's start (at least its own
// 2 x words + 4 bytes, or 1536 for 766 words or more; only the element's own
// bytes are used). mode CS_ELEM_PRIMARY or CS_ELEM_SECONDARY; hdr and the
// working units and unit code come from QORget_dgn_units of the design
// file; label is not used. Refusals: QOR_E_CS_ELEM_SIZE (cut short, or
// neither 254 nor at least 766 words), QOR_E_NO_CS_ELEM (version 0 or
// less), QOR_E_NO_PROJECTION (cs_type not 1..49 after the upgrade of the
// old codes 997..999), QOR_E_ZONE (a state plane zone that cannot give the
// projection), QOR_E_DGN_UNIT_DEGREES, QOR_E_DGN_WORKING_UNITS,
// QOR_E_DGN_UOR_RANGE, QOR_E_DGN_UNIT_FACTOR, a unit lookup's status, the
// library's status for the constants of the space oblique Mercator. On a
// refusal after the size check rec is left as far as it was filled.
// Notices: QOR_W_CS_ELEM_FIELDS, then (primary) QOR_W_DGN_UNITS_CHANGED.
void QORelem_to_cs(std::span<const unsigned char> elem, std::int16_t mode,
                   const dgn_hdr_info* hdr, std::int32_t sub_per_master,
                   std::int32_t uor_per_sub, const char* label, std::int16_t unit_code,
                   cs_rec* rec, qor_status* status);

// The display units in the old element's form: compat_disp_code,
// compat_proj_unit and compat_proj_factor of elem (factor as IEEE) from the
// format image (176 bytes). Status QOR_S_SUCCESS.
void QORpack_legacy_units(cs_elem* elem, const unsigned char* image, qor_status* status);
// The display units of an old 254-word element: the format image (176
// bytes) from rec's compat_disp_code and compat_proj_unit; a unit the
// tables lack: its lookup status, the image as far as it was filled.
void QORunpack_legacy_units(const cs_rec* rec, unsigned char* image, qor_status* status);

// The old combined multiple-regression code: 0..7 models 6 7 8 2 3 1 4 5
// with direction 1, 8..15 the same with direction 0; other codes model 0,
// direction untouched. Status QOR_S_SUCCESS.
void QORmre_code_to_model(std::int16_t code, std::int16_t* model, std::int16_t* direction,
                          qor_status* status);

// One eight-byte slot in place, D-float to IEEE and back (platform/hvrt).
// Status QOR_S_SUCCESS.
void QORvax_to_ieee(unsigned char* slot, qor_status* status);
void QORieee_to_vax(unsigned char* slot, qor_status* status);
