/*  Parameter routines: the one shape of the set, key-in, get and format
 *  routines of every editable value of a cs_rec, and the text kinds they
 *  parse and write.
 *
 *  A parameter is a qor_param row: its field, the types that use it, the
 *  types whose projection fixes it, its text kind, its bad-entry status and
 *  up to three hooks (an extra applicability gate, a validity check, and a
 *  store that recomputes dependents). The four QORparam_ routines run the
 *  common algorithm on a row; each parameter's own routines are one line
 *  each (QOR_PARAM_ROUTINES below).
 *
 *  Setter:    QOR_S_SUCCESS; a type that does not use the value
 *             QOR_E_NOT_APPLICABLE; a type that fixes it QOR_I_FIXED (the
 *             value stays); the gate's refusal; NaN or an infinity is
 *             refused with the row's bad-entry status (QOR_E_VALUE_NOT_FINITE
 *             for a row without one); the check's bad-entry status (nothing
 *             stored); then the store hook (or the plain field). A value
 *             that leaves the definition's constants not finite (an
 *             overflowing scale radius or design mapping, a projection
 *             constant at a singular value: QORcalc_cs_constants answers
 *             QOR_E_CONSTANTS_NOT_FINITE) is refused with the row's
 *             bad-entry status (or that one) and the record restored.
 *  Key-in:    parse the text by the kind; a failed parse gives the row's
 *             bad-entry status (or the parser's own when the row has none)
 *             and leaves the record alone, except that a type that does not
 *             use the value, or a gate that refuses, answers as the setter
 *             would whatever the text; otherwise the setter's status.
 *             Always last: the formatter rewrites the text with the stored
 *             value (its own status dropped); when the formatter cannot run
 *             (the getter refuses), the text stays as typed.
 *  Getter:    the field, when the type (and gate) allow it; else the refusal
 *             and the output untouched.
 *  Formatter: the getter, then the value as text by the kind in the record's
 *             display format; on a refusal the text is not touched.
 *
 *  Texts: callers pass buffers of QOR_PARAM_TEXT_SIZE bytes; nothing longer
 *  is ever written. Input texts are NUL-terminated; the parsers look at no
 *  more than CG_TEXT_SIZE - 1 characters and refuse longer ones.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "model/coord_text.h"
#include "model/cs_rec.h"
#include "qor/status_model.h"

inline constexpr std::size_t QOR_PARAM_TEXT_SIZE = QOR_VALUE_TEXT_SIZE;

// Text kinds: how a parameter's value is read from and written to text.
enum class qor_text_kind : std::int16_t {
  longitude,      // QORparse_geo_angle axis 0 / QORformat_geo_angle axis 0
  latitude,       // axis 1
  angle,          // QORparse_angle / QORformat_angle
  distance,       // QORparse_distance / QORformat_distance
  proj_distance,  // QORparse_proj_distance / QORformat_proj_distance
  height,         // QORparse_height / QORformat_height
  geocentric,     // QORparse_xyz_distance / QORformat_distance (the distance slot)
  scale_factor,   // a number / 15 decimals
  integer16,      // one whole number within 16 bits / "%d"
  integer32,      // one whole number within 32 bits / "%d"
  real,           // one number / "%lf"
  real10,         // one number / "%.10lf"
};

// Sets of cs_type values 1..49 as bits.
using qor_type_set = std::uint64_t;
constexpr qor_type_set qor_types(std::initializer_list<int> types) {
  qor_type_set s = 0;
  for (int t : types) s |= qor_type_set{1} << t;
  return s;
}
inline constexpr qor_type_set QOR_TYPES_NONE = 0;
inline constexpr qor_type_set QOR_TYPES_ALL = ((qor_type_set{1} << 50) - 1) & ~qor_type_set{1};
constexpr bool qor_type_in(qor_type_set s, std::int16_t cs_type) {
  return cs_type >= 1 && cs_type <= 49 && ((s >> cs_type) & 1u) != 0;
}

enum class qor_field : std::int16_t { f64, i16 };

struct qor_param {
  const char* name;
  qor_text_kind kind;
  std::size_t offset;        // of the field in cs_rec
  qor_field field;
  qor_type_set uses;         // types whose setter and key-in take the value
  qor_type_set fixed;        // of those, types whose projection fixes it
  qor_type_set get_uses;     // types the getter answers for
  qor_status bad_entry;      // parse or check failure; 0 = the parser's status
  // Further applicability (both setter and getter): QOR_S_SUCCESS or the refusal.
  qor_status (*gate)(const cs_rec* rec) = nullptr;
  // Validity: QOR_S_SUCCESS (the value may be normalised in place) or a refusal.
  qor_status (*check)(double* value, const cs_rec* rec) = nullptr;
  // Stores the value with its dependents; its status is the setter's. On a
  // refusal the record must end as it was.
  qor_status (*store)(double value, cs_rec* rec) = nullptr;
  // The key-in turns any odd status into QOR_S_SUCCESS.
  bool plain_success = false;
};

void QORparam_set(const qor_param& p, double value, cs_rec* rec, qor_status* status);
// The constants check of a setter that stored a value (also for setters
// outside the pattern): when the set left a definition value non-finite
// that was finite before, or the constants of the changed record are not
// finite, the record is restored to `before` and the result is `refusal`;
// otherwise QOR_S_SUCCESS.
qor_status QORparam_check_constants(cs_rec* rec, const cs_rec& before, qor_status refusal);

// The definition values of the record that are doubles, outside the
// projection slots `prj.d`: what a setter must never leave non-finite.
inline std::array<double, 15> QORdefinition_doubles(const cs_rec& r) {
  return {r.a,           r.ecc,       r.ecc_sq,     r.R,         r.srf,
          r.lon0,        r.lat0,      r.false_east, r.false_north, r.lat_t_s,
          r.grnwich_offset, r.gauss_lat, r.undulation, r.map_scale, r.mag_date};
}

void QORparam_key_in(const qor_param& p, char* text, cs_rec* rec, qor_status* status);
void QORparam_get(const qor_param& p, const cs_rec* rec, double* value, qor_status* status);
void QORparam_format(const qor_param& p, const cs_rec* rec, char* text, qor_status* status);

// The field of a row, read and written through memcpy.
double QORparam_field(const qor_param& p, const cs_rec* rec);
void QORparam_store_field(const qor_param& p, double value, cs_rec* rec);

// Text of one kind. The parser writes the value only on success; its
// failures are QOR_E_BAD_TEXT or a unit's status. The writer writes into a
// QOR_PARAM_TEXT_SIZE buffer only on success.
void QORparse_text_kind(qor_text_kind kind, const char* text, const cs_fmt_rec* fmt,
                        double* value, qor_status* status);
void QORformat_text_kind(qor_text_kind kind, double value, const cs_fmt_rec* fmt, char* text,
                         qor_status* status);

// A whole number: optional blanks, a sign, digits, optional blanks, within
// [lo, hi]. A plain number: one number word as the library reads it.
bool QORparse_whole(const char* text, long lo, long hi, long* value);
bool QORparse_plain(const char* text, double* value);

// An angle in the geographic display unit, or with a unit word after one
// blank in that angular unit (exact name). axis 0 longitude, 1 latitude.
// QOR_S_SUCCESS (library warnings dropped); QOR_E_FMT_GEO_UNIT for an
// unknown unit word; QOR_E_BAD_TEXT otherwise. Words longer than 79
// characters and more than two words are refused with QOR_E_BAD_TEXT.
void QORparse_geo_angle(const char* text, const cs_fmt_rec* fmt, std::int16_t axis,
                        double* radians, qor_status* status);
// A length in the geocentric display unit, or with a linear unit word.
// QOR_E_FMT_XYZ_UNIT for an unknown unit word; words of at most 39 characters.
void QORparse_xyz_distance(const char* text, const cs_fmt_rec* fmt, double* metres,
                           qor_status* status);

// The four routines of a parameter whose value type is T, from its row.
#define QOR_PARAM_ROUTINES(name, T, row)                                       \
  void QORset_##name(T value, cs_rec* rec, qor_status* status) {               \
    QORparam_set(row, static_cast<double>(value), rec, status);                \
  }                                                                            \
  void QORkey_in_##name(char* text, cs_rec* rec, qor_status* status) {         \
    QORparam_key_in(row, text, rec, status);                                   \
  }                                                                            \
  void QORget_##name(const cs_rec* rec, T* value, qor_status* status) {        \
    double v = 0.0;                                                            \
    QORparam_get(row, rec, &v, status);                                        \
    if (status && qor_ok(*status) && value) *value = static_cast<T>(v);        \
  }                                                                            \
  void QORformat_##name(const cs_rec* rec, char* text, qor_status* status) {   \
    QORparam_format(row, rec, text, status);                                   \
  }
