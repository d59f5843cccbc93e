/*  Parameter-file sections: the read routine with its status mapping, the
 *  tested adds, the platform keys and the date text.
 */
#include "storage/pf_section.h"

#include <cstdio>
#include <cstring>

namespace {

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
  char when[QOR_DATE_TIME_SIZE] = {};
  QORstore_date_time(when, sizeof when, status);
  if (!qor_ok(*status)) return false;
  return QORadd_pf_text(elem, "source_platform", platform, status) &&
         QORadd_pf_text(elem, "platform_version", QOR_PLATFORM_VERSION, status) &&
         QORadd_pf_text(elem, "store_date_time", when, status);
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
  if (!localtime_r(&t, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
      tm.tm_mon > 11 || tm.tm_year < 1000 - 1900 || tm.tm_year > 9999 - 1900) {
    *status = QOR_E_LOCAL_TIME;
    return;
  }
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%s %s%3d %02d:%02d:%02d %d", kWeekdays[tm.tm_wday],
                              kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                              tm.tm_year + 1900);
  if (n != static_cast<int>(QOR_DATE_TIME_SIZE - 1)) {
    *status = QOR_E_LOCAL_TIME;
    return;
  }
  std::memcpy(text, buf, QOR_DATE_TIME_SIZE);
}

void QORstore_date_time(char* text, std::size_t size, qor_status* status) {
  QORformat_date_time(std::time(nullptr), text, size, status);
}
