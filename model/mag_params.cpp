/*  Magnetic field model: the model, epoch and degree key-ins and their texts.
 *
 *  Source:     the program's own record and the catalogue "mag_mdl.pf".
 *  Deviations: a model with one epoch uses that entry where the rules name
 *              the second-last (entry n-2) and has no next entry to take the
 *              smaller degree of; a model without epochs cannot be chosen.
 *              A new model's epoch and degrees are worked out before
 *              anything is stored, so a refusal leaves the record whole.
 *  Domain:     epochs from a model's first to five years after its last;
 *              degrees 1..mag_max_degree.
 */
#include "model/mag_params.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/cg/cg_cat.h"
#include "platform/cg/cg_text.h"
#include "qor/status_model.h"
#include "qor/texts_model.h"
#include "services/services.h"

namespace {

void copy_bounded(char* dest, const char* src) {
  const std::size_t n = strnlen(src, QOR_PARAM_TEXT_SIZE - 1);
  std::memcpy(dest, src, n);
  dest[n] = '\0';
}

struct epochs {
  std::vector<double> epoch;
  std::vector<std::int32_t> degree;
};

// The epochs of model num (by number), read whole.
qor_status read_epochs(const std::string& path, std::int16_t num, epochs* e) {
  cg_magmdl_info info{};
  std::int32_t n = 0;
  qor_status st = 0;
  CGmagmdl_info(path.c_str(), nullptr, &num, 0, &info, &n, &st);
  if (!qor_ok(st)) return st;
  if (n <= 0) return QOR_E_MAG_NO_EPOCHS;
  try {
    e->epoch.assign(static_cast<std::size_t>(n), 0.0);
    e->degree.assign(static_cast<std::size_t>(n), 0);
    std::vector<char> names(static_cast<std::size_t>(n) * CG_EPOCH_NAME_SIZE);
    CGepoch_info(path.c_str(), &info, n, e->epoch.data(), e->degree.data(), names.data(), &st);
  } catch (const std::bad_alloc&) {
    return QOR_E_MAG_MEMORY;
  }
  return st;
}

// The degree usable at epoch t, which lies within the model's epochs: entry
// i is the last from n-2 (0 with one entry) down whose epoch is not after
// t; just after that epoch its own degree, later the smaller of its and the
// next entry's.
std::int16_t degree_at(const epochs& e, double t) {
  const std::size_t n = e.epoch.size();
  std::size_t i = n >= 2 ? n - 2 : 0;
  while (i > 0 && e.epoch[i] > t) --i;
  std::int32_t d = e.degree[i];
  if (!(t < e.epoch[i] + QOR_MAG_DAY) && i + 1 < n) d = std::min(d, e.degree[i + 1]);
  return static_cast<std::int16_t>(d);  // the catalogue bounds degrees to 1..32767
}

void set_epoch(cs_rec* rec, std::int16_t model, double t, std::int16_t degree) {
  rec->mag_model = model;
  rec->mag_date = t;
  rec->mag_max_degree = degree;
  rec->Nhigh = degree;
}

void rewrite(void (*format)(const cs_rec*, char*, qor_status*), const cs_rec* rec, char* text) {
  if (!text) return;
  char buf[QOR_PARAM_TEXT_SIZE] = {};
  qor_status st = 0;
  format(rec, buf, &st);
  if (buf[0]) copy_bounded(text, buf);
}

qor_status key_in_model(const char* text, cs_rec* rec) {
  if (!text) return CG_E_BAD_ARGUMENT;
  qor_status st = 0;
  std::string path;
  if (!QORget_pf_path(QOR_MAG_CATALOGUE, &path, &st)) return st;
  long v = 0;
  const bool by_number = QORparse_whole(text, INT16_MIN, INT16_MAX, &v);
  std::int16_t num = by_number ? static_cast<std::int16_t>(v) : 0;
  cg_magmdl_info info{};
  std::int32_t n = 0;
  CGmagmdl_info(path.c_str(), text, &num, by_number ? 0 : 1, &info, &n, &st);
  if (!qor_ok(st)) return st;
  if (num == rec->mag_model || num == 0) {
    rec->mag_model = num;
    return QOR_S_SUCCESS;
  }
  epochs e;
  st = read_epochs(path, num, &e);
  if (!qor_ok(st)) return st;
  const double t = e.epoch[e.epoch.size() >= 2 ? e.epoch.size() - 2 : 0];
  set_epoch(rec, num, t, degree_at(e, t));
  return QOR_S_SUCCESS;
}

qor_status key_in_epoch(const char* text, cs_rec* rec) {
  double t = 0.0;
  if (!QORparse_plain(text, &t)) return QOR_E_BAD_TEXT;
  if (rec->mag_model == 0) return QOR_E_MAG_NO_MODEL;
  qor_status st = 0;
  std::string path;
  if (!QORget_pf_path(QOR_MAG_CATALOGUE, &path, &st)) return st;
  epochs e;
  st = read_epochs(path, rec->mag_model, &e);
  if (!qor_ok(st)) return st;
  if (!(t >= e.epoch.front() && t <= e.epoch.back() + QOR_MAG_YEARS_AFTER_LAST))
    return QOR_E_MAG_EPOCH;
  set_epoch(rec, rec->mag_model, t, degree_at(e, t));
  return QOR_S_SUCCESS;
}

qor_status key_in_degree(const char* text, cs_rec* rec) {
  long d = 0;
  if (!QORparse_whole(text, INT16_MIN, INT16_MAX, &d)) return QOR_E_BAD_TEXT;
  if (d <= 0 || d > rec->mag_max_degree) return QOR_E_MAG_DEGREE;
  rec->Nhigh = static_cast<std::int16_t>(d);
  return QOR_S_SUCCESS;
}

}  // namespace

void QORkey_in_mag_model(char* text, cs_rec* rec, qor_status* status) {
  *status = key_in_model(text, rec);
  rewrite(QORformat_mag_model, rec, text);
}

void QORkey_in_mag_epoch(char* text, cs_rec* rec, qor_status* status) {
  *status = key_in_epoch(text, rec);
  rewrite(QORformat_mag_epoch, rec, text);
}

void QORkey_in_mag_degree(char* text, cs_rec* rec, qor_status* status) {
  *status = key_in_degree(text, rec);
  rewrite(QORformat_mag_degree, rec, text);
}

void QORformat_mag_model(const cs_rec* rec, char* text, qor_status* status) {
  std::string path;
  if (!QORget_pf_path(QOR_MAG_CATALOGUE, &path, status)) return;
  char name[CG_CAT_NAME_SIZE] = {};
  CGmm_num_t_nam(path.c_str(), rec->mag_model, name, status);
  if (qor_ok(*status)) {
    *status = QOR_S_SUCCESS;
    copy_bounded(text, name);
    return;
  }
  qor_status st = 0;
  CGmm_num_t_nam(path.c_str(), 0, name, &st);
  if (qor_ok(st)) copy_bounded(text, name);
}

void QORformat_mag_epoch(const cs_rec* rec, char* text, qor_status* status) {
  const double t = rec->mag_date;
  std::int16_t prec = 0;
  CGget_prec(&t, &prec, status);
  if (!qor_ok(*status)) return;
  char number[CG_TEXT_SIZE] = {};
  CGscalr_to_asc(t, prec, number, status);
  if (!qor_ok(*status)) return;
  char word[QOR_MSG_TEXT_MAX] = {};
  qor_status st = 0;
  QORget_msg_text(QOR_TXT_YEARS, word, &st);
  *status = QOR_S_SUCCESS;
  const std::string shown = qor_ok(st) ? std::string(number) + " " + word : std::string(number);
  copy_bounded(text, shown.c_str());
}

void QORformat_mag_degree(const cs_rec* rec, char* text, qor_status* status) {
  *status = QOR_S_SUCCESS;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%hd", rec->Nhigh);
  copy_bounded(text, buf);
}
