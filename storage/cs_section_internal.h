/*  What the parts of the coordinate-system section share: the key writer
 *  that gathers a section's keys before any is added, and the key reader
 *  that hands saved values to the model's key-ins and keeps the first
 *  failure.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/cs_rec.h"
#include "model/param_pattern.h"
#include "services/services.h"
#include "storage/pf_section.h"

namespace qor_cs_section {

inline constexpr const char* kUndulationFile = "undulatn.pf";
inline constexpr const char* kSpcsFile = "spcs.pf";

// Gathers keys; the first failure is kept and every later key is dropped.
struct key_writer {
  const cs_rec& rec;
  qor_section_keys keys;
  qor_status status = QOR_S_SUCCESS;

  bool ok() const { return qor_ok(status); }
  void fail(qor_status st) {
    if (ok()) status = st;
  }
  void text(const char* key, const std::string& value);
  void i16(const char* key, std::int16_t value, std::int16_t upper, std::int16_t lower);
  void i32(const char* key, std::int32_t value, std::int32_t upper, std::int32_t lower);
  void f64(const char* key, const char* unit, double value, double upper, double lower);
  // A value of display slot `slot` as an exact text with its unit word.
  void value(const char* key, double v, std::int16_t slot);
  void lon(const char* key, double v) { value(key, v, FMT_SLOT_GEO); }
  void lat(const char* key, double v) { value(key, v, FMT_SLOT_GEO); }
  void angle(const char* key, double v) { value(key, v, FMT_SLOT_ANG); }
  void height(const char* key, double v) { value(key, v, FMT_SLOT_HGT); }
  void distance(const char* key, double v) { value(key, v, FMT_SLOT_DIS); }
  void proj_distance(const char* key, double v) { value(key, v, FMT_SLOT_PROJ); }
  void geocentric(const char* key, double v) { value(key, v, FMT_SLOT_XYZ); }
  // A value a getter computes; its refusal fails the section.
  void computed(const char* key, void (*get)(const cs_rec*, double*, qor_status*),
                std::int16_t slot);
  // A plain number as the shortest text that reads back as the same double.
  void number_text(const char* key, double v);
};

using key_in_fn = void (*)(char*, cs_rec*, qor_status*);

// Reads keys of one element into one record; the first failure is kept.
struct key_reader {
  const char* elem;
  cs_rec* rec;
  qor_status first = 0;

  bool failed() const { return first != 0; }
  void fail(qor_status st) {
    if (first == 0) first = st;
  }
  // A step's status: false (and the failure kept) when it is a failure.
  bool step(qor_status st) {
    if (qor_ok(st)) return true;
    fail(st);
    return false;
  }
  qor_status result() const { return first != 0 ? first : QOR_S_SUCCESS; }

  // True when the key was read. A missing key answers false and is no
  // failure; a value that cannot be read is.
  bool get_text(const char* key, char* text, std::size_t size);
  bool get_i16(const char* key, std::int16_t* v);
  bool get_i32(const char* key, std::int32_t* v);
  bool get_f64(const char* key, double* v);
  // The same for a key without which the reader cannot go on: missing is
  // the failure QOR_E_PF_NO_KEY.
  bool need_i16(const char* key, std::int16_t* v);
  // An i16 within [lower, upper], else QOR_E_SECTION_RANGE.
  bool get_i16_in(const char* key, std::int16_t lower, std::int16_t upper, std::int16_t* v);

  // The text of key to a key-in routine.
  void key_in(const char* key, key_in_fn fn);
  // A text handed to a key-in routine (the buffer is QOR_PARAM_TEXT_SIZE bytes).
  void key_in_text(const char* text, key_in_fn fn);
  // A double of key as the shortest text, to a key-in routine.
  void key_in_number(const char* key, key_in_fn fn);
  // A whole number of key as "%hd" text, to a key-in routine.
  void key_in_i16(const char* key, key_in_fn fn);
};

// Group 5: the keys of every type that has a projection, and by type.
void write_proj_keys(key_writer& w);
void read_proj_keys(key_reader& r);

}  // namespace qor_cs_section
