/*  Parameter-file sections: the read routine with its status mapping, the
 *  tested adds, the platform keys and the date text.
 */
#include "storage/pf_section.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Reads and adds the keys of parameter-file elements, turning the library's statuses into QOR
// ones; a status without a case of its own becomes QOR_E_NOT_APPLICABLE. The typed getters share
// one routine that compares the stored type before it copies. A writer fills a qor_section_keys
// through the QORsection calls and then adds its descriptors in the order they were pushed. A
// reader passes its statuses through QORsection_step and takes the final one from
// QORsection_result. The date text made at the end feeds the platform keys.
qor_status map_read_status(qor_status library) {
  switch (library) {
    case PF_E_NO_ELEMENT: return QOR_E_PF_NO_ELEMENT;
    case PF_E_SIZE: return QOR_E_PF_SIZE;
    case PF_E_NO_KEY: return QOR_E_PF_NO_KEY;
    default: return QOR_E_NOT_APPLICABLE;
  }
}

constexpr const char* kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// When the inquiry fails or the type differs, dest is left untouched, so a value the caller set
// beforehand survives.
void QORget_pf_param(const char* elem, const char* key, std::int32_t type, void* dest,
                     std::size_t dest_size, qor_status* status) {
  *status = QOR_S_SUCCESS;
  // The library copies whatever is stored into a destination of the right
  // size: the text "1" would land in an i16 as the byte 49. The stored type
  // is asked first, so a value of another type never reaches dest.
  std::int32_t stored = 0;
  qor_status st = TAB7K3_PF_inq_param_size(elem, key, &stored, nullptr, nullptr);
  if (!qor_ok(st)) {
    *status = map_read_status(st);
    return;
  }
  if (stored != type) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  st = TAB7K3_PF_get_param_value(elem, key, dest, dest_size);
  if (!qor_ok(st)) *status = map_read_status(st);
}

void QORget_pf_i16(const char* elem, const char* key, std::int16_t* value, qor_status* status) {
  QORget_pf_param(elem, key, PF_TYPE_I16, value, sizeof *value, status);
}
void QORget_pf_i32(const char* elem, const char* key, std::int32_t* value, qor_status* status) {
  QORget_pf_param(elem, key, PF_TYPE_I32, value, sizeof *value, status);
}
void QORget_pf_f64(const char* elem, const char* key, double* value, qor_status* status) {
  QORget_pf_param(elem, key, PF_TYPE_F64, value, sizeof *value, status);
}
void QORget_pf_text(const char* elem, const char* key, char* text, std::size_t size,
                    qor_status* status) {
  QORget_pf_param(elem, key, PF_TYPE_TEXT, text, size, status);
}

bool QORadd_pf_param(const char* elem, const prm_desc& desc, qor_status* status) {
  if (qor_ok(TAB7K3_PF_add_param(elem, &desc, PF_APPEND))) return true;
  *status = QOR_E_SECTION_ADD;
  return false;
}

bool QORadd_pf_text(const char* elem, const char* key, const char* text, qor_status* status) {
  return QORadd_pf_param(elem, prm_desc_text(key, text), status);
}

bool QORadd_platform_keys(const char* elem, const char* platform, qor_status* status) {
  qor_section_keys keys;
  return QORsection_platform(keys, platform, status) && QORsection_add_all(elem, keys, status);
}

void QORsection_text(qor_section_keys& keys, const char* key, std::string text) {
  // The text moves into keys first and the descriptor is made from that stored string, because the
  // parameter itself ends with this call.
  keys.texts.push_back(std::move(text));
  keys.descs.push_back(prm_desc_text(key, keys.texts.back().c_str()));
}
void QORsection_i16(qor_section_keys& keys, const char* key, std::int16_t value,
                    std::int16_t upper, std::int16_t lower) {
  keys.descs.push_back(prm_desc_i16(key, " ", value, upper, lower));
}
void QORsection_i32(qor_section_keys& keys, const char* key, std::int32_t value,
                    std::int32_t upper, std::int32_t lower) {
  keys.descs.push_back(prm_desc_i32(key, " ", value, upper, lower));
}
void QORsection_f64(qor_section_keys& keys, const char* key, const char* unit, double value,
                    double upper, double lower) {
  keys.descs.push_back(prm_desc_f64(key, unit, value, upper, lower));
}

bool QORsection_platform(qor_section_keys& keys, const char* platform, qor_status* status) {
  char when[QOR_DATE_TIME_SIZE] = {};
  // The time is taken before the first key is pushed, so a failure here leaves keys as it was.
  QORstore_date_time(when, sizeof when, status);
  if (!qor_ok(*status)) return false;
  QORsection_text(keys, "source_platform", platform);
  QORsection_text(keys, "platform_version", QOR_PLATFORM_VERSION);
  QORsection_text(keys, "store_date_time", when);
  return true;
}

bool QORsection_add_all(const char* elem, const qor_section_keys& keys, qor_status* status) {
  // Stops at the first refused add. Keys added earlier are not taken back here; undoing them is
  // left to the caller, as QORsave_named does by closing without commit.
  for (const prm_desc& d : keys.descs)
    if (!QORadd_pf_param(elem, d, status)) return false;
  return true;
}

bool QORsection_step(qor_section_steps& steps, qor_status status) {
  steps.last = status;
  // A missing key answers false but is not kept as a failure. With the statuses success,
  // QOR_E_PF_NO_KEY, QOR_E_PF_SIZE, success, first_failure becomes QOR_E_PF_SIZE and the later
  // success does not clear it.
  if (!qor_ok(status) && status != QOR_E_PF_NO_KEY && steps.first_failure == 0)
    steps.first_failure = status;
  return qor_ok(status);
}

qor_status QORsection_result(const qor_section_steps& steps) {
  // Without a recorded failure the last status counts, so a missing key shows in the result when
  // it was the final step and is hidden when a successful step followed.
  return steps.first_failure != 0 ? steps.first_failure : steps.last;
}

void QORget_pf_text_cut(const char* elem, const char* key, char* text, std::size_t size,
                        qor_status* status) {
  *status = QOR_S_SUCCESS;
  std::int32_t type = 0, n = 0;
  qor_status st = TAB7K3_PF_inq_param_size(elem, key, &type, &n, nullptr);
  if (!qor_ok(st)) {
    *status = map_read_status(st);
    return;
  }
  // A size of 0 must be refused here, since size - 1 below would wrap around to a huge length.
  if (type != PF_TYPE_TEXT || n < 1 || size == 0) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  std::string whole;
  try {
    whole.assign(static_cast<std::size_t>(n), '\0');
  } catch (const std::bad_alloc&) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  QORget_pf_param(elem, key, PF_TYPE_TEXT, whole.data(), whole.size(), status);
  if (!qor_ok(*status)) return;
  // Measured up to the first null byte, so the result does not depend on whether n counts a
  // terminator.
  std::size_t len = std::strlen(whole.c_str());
  // For "abcéd" in UTF-8 (6 bytes) and size 5, len starts at 4, where the second byte of é lies.
  // It steps back to 3, the first byte of é, and the text becomes "abc".
  if (len > size - 1) {
    len = size - 1;
    // Back to the start of a UTF-8 sequence, so no character is cut in two.
    while (len > 0 && (static_cast<unsigned char>(whole[len]) & 0xc0) == 0x80) --len;
  }
  std::memcpy(text, whole.data(), len);
  text[len] = '\0';
}

void QORformat_date_time(std::time_t t, char* text, std::size_t size, qor_status* status) {
  *status = QOR_S_SUCCESS;
  if (!text || size < QOR_DATE_TIME_SIZE) {
    *status = QOR_E_NOT_APPLICABLE;
    return;
  }
  // Built from the broken-down time, not with asctime or strftime: the names
  // stay English under any locale, and no field can widen the text past its
  // 24 characters (asctime's behaviour for years beyond 9999 is undefined).
  std::tm tm{};
  // Weekday and month are checked because they index the name tables. tm_year counts from 1900, so
  // the bounds are -900 and 8099, which keeps the year at four digits.
  if (!localtime_r(&t, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
      tm.tm_mon > 11 || tm.tm_year < 1000 - 1900 || tm.tm_year > 9999 - 1900) {
    *status = QOR_E_LOCAL_TIME;
    return;
  }
  char buf[32];
  // The %3d supplies the blank before the day as well as its padding, so 5 and 15 take the same
  // width: "Mon Jan  5 09:07:03 2026" has 24 characters.
  const int n = std::snprintf(buf, sizeof buf, "%s %s%3d %02d:%02d:%02d %d", kWeekdays[tm.tm_wday],
                              kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                              tm.tm_year + 1900);
  if (n != static_cast<int>(QOR_DATE_TIME_SIZE - 1)) {
    *status = QOR_E_LOCAL_TIME;
    return;
  }
  // The exact length was checked above, so this copies the characters together with their
  // terminator; on the failure paths text is not written.
  std::memcpy(text, buf, QOR_DATE_TIME_SIZE);
}

void QORstore_date_time(char* text, std::size_t size, qor_status* status) {
  QORformat_date_time(std::time(nullptr), text, size, status);
}
