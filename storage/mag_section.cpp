/*  The magnetic-model section: writer and reader (keys in mag_section.h).
 */
#include "storage/mag_section.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "model/mag_params.h"
#include "platform/cg/cg_cat.h"
#include "services/services.h"
#include "storage/pf_section.h"
#include "storage/section_text.h"

namespace {

// Stores a magnetic model as keys of a parameter-file element and brings it back through the
// key-in routines instead of setting the record's fields directly. The writer collects its keys in
// memory, then adds them in one pass. The reader first settles a model number, then hands model,
// epoch and degree to the key-ins as text, in that order. One qor_section_steps runs through the
// read and decides the status it ends with.
constexpr const char* kClass = "CGh_magd";
constexpr std::int16_t kNumberUpper = 1000, kNumberLower = 0;

// The model number the section names; false (with the status) only when the
// catalogue folder cannot be built.
bool section_model(const char* elem, qor_section_steps& steps, std::int16_t* number,
                   qor_status* status) {
  *number = 0;
  char cls[CG_CAT_NAME_SIZE] = {};
  qor_status st = 0;
  QORget_pf_text(elem, "class_name", cls, sizeof cls, &st);
  // Neither status goes into steps, so an element without this section is no failure: number stays
  // 0 and the reader keys in model 0.
  if (st == QOR_E_PF_NO_KEY || st == QOR_E_PF_NO_ELEMENT) return true;
  if (!QORsection_step(steps, st)) return true;
  QORget_pf_i16(elem, "model_number", number, &st);
  if (qor_ok(st)) return true;
  // A missing model_number simply leads on to the name. Another failure, such as a value stored
  // with a different type, is recorded first, and the name is still tried.
  if (st != QOR_E_PF_NO_KEY) QORsection_step(steps, st);
  char name[CG_CAT_NAME_SIZE] = {};
  QORget_pf_text(elem, "model_name", name, sizeof name, &st);
  if (!qor_ok(st)) {
    if (st != QOR_E_PF_NO_KEY) QORsection_step(steps, st);
    return true;
  }
  std::string path;
  if (!QORget_pf_path(QOR_MAG_CATALOGUE, &path, status)) return false;
  CGmm_nam_t_num(path.c_str(), name, number, &st);
  if (!qor_ok(st)) *number = 0;  // a model the catalogue no longer has
  return true;
}

}  // namespace

void QORwrite_mag_section(const char* elem, const cs_rec* primary, qor_status* status) {
  *status = QOR_S_SUCCESS;
  try {
    char name[QOR_PARAM_TEXT_SIZE] = {};
    qor_status lookup = 0;
    QORformat_mag_model(primary, name, &lookup);
    qor_section_keys keys;
    QORsection_text(keys, "class_name", kClass);
    if (!QORsection_platform(keys, QOR_SOURCE_PLATFORM, status)) return;
    QORsection_text(keys, "model_name", name);
    QORsection_i16(keys, "model_number", primary->mag_model, kNumberUpper, kNumberLower);
    QORsection_f64(keys, "mag_date", "yr", primary->mag_date, HUGE_VAL, -HUGE_VAL);
    QORsection_i32(keys, "Nhigh", primary->Nhigh, kNumberUpper, kNumberLower);
    if (QORsection_add_all(elem, keys, status)) *status = lookup;
  } catch (const std::bad_alloc&) {
    *status = QOR_E_SECTION_ADD;
  }
}

void QORread_mag_section(const char* elem, cs_rec* rec, qor_status* status) {
  *status = QOR_S_SUCCESS;
  qor_section_steps steps;
  std::int16_t number = 0;
  if (!section_model(elem, steps, &number, status)) return;
  char text[QOR_PARAM_TEXT_SIZE] = {};
  std::snprintf(text, sizeof text, "%d", number);
  qor_status st = 0;
  QORkey_in_mag_model(text, rec, &st);
  // Epoch and degree belong to the model just keyed in, so after a refusal they are not applied to
  // whatever model rec still has.
  if (!QORsection_step(steps, st)) {
    *status = QORsection_result(steps);
    return;
  }
  if (number != 0) {
    double date = 0;
    QORget_pf_f64(elem, "mag_date", &date, &st);
    // A missing mag_date skips the epoch key-in without counting as a failure. The degree is read
    // in either case, and an epoch failure stays in steps as the first one.
    if (QORsection_step(steps, st)) {
      QORexact_value_text(date, 1.0, true, text, sizeof text);
      QORkey_in_mag_epoch(text, rec, &st);
      QORsection_step(steps, st);
    }
    std::int32_t degree = 0;
    QORget_pf_i32(elem, "Nhigh", &degree, &st);
    if (QORsection_step(steps, st)) {
      std::snprintf(text, sizeof text, "%d", static_cast<int>(degree));
      QORkey_in_mag_degree(text, rec, &st);
      QORsection_step(steps, st);
    }
  }
  *status = QORsection_result(steps);
}
