/*  "prm_d.frm" (form 109): the state plane zone of types 10 (1927) and 21
 *  (1983), chosen by number (12), by name (13) or from the list of the
 *  edition's zones (17); 15 names the projection that computes the zone, 22
 *  opens a read-only review of its parameters in that projection's form.
 *
 *  Source: the program's own form.
 *  Deviations: the review is one at a time and goes with the zone form
 *    (param_form_kit.h): a second press of 22 replaces the review that is
 *    up, and accept or cancel of the zone form closes it, so the review's
 *    own close never reaches a zone form that is gone.
 */
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "common/orv.h"
#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "model/cs_types.h"
#include "model/origin_params.h"
#include "model/projection_select.h"
#include "platform/cg/cg_cat.h"
#include "services/services.h"

namespace {

constexpr std::int32_t kZone = 12, kZoneName = 13, kProjection = 15, kZones = 17, kReview = 22;

std::int16_t edition(const cs_rec& rec) { return rec.cs_type == CS_TYPE_SPCS27 ? 0 : 1; }

bool catalogue(std::string* path, qor_status* status) {
  return QORget_pf_path("spcs.pf", path, status);
}

void show_zone_name(forms_form form, const std::string& path, const cs_rec& rec) {
  char name[CG_ZONE_NAME_SIZE] = {};
  qor_status st = QOR_S_SUCCESS;
  CGsp_num_t_nam(path.c_str(), edition(rec), rec.variant, name, &st);
  forms_set_field_text(form, kZoneName, 0, 0, qor_ok(st) ? name : "", 0);
}

// 15: the catalogue name of the zone's projection.
void show_projection(forms_form form, const cs_rec& rec) {
  cs_rec as = rec;
  as.cs_type = rec.proj_alg;
  char name[CG_CAT_NAME_SIZE] = {};
  qor_status st = QOR_S_SUCCESS;
  QORformat_cs_projection(&as, name, &st);
  forms_set_field_text(form, kProjection, 0, 0, qor_ok(st) ? name : "", 0);
}

void mark_row(forms_form form, std::int32_t row) {
  forms_set_field_active_row(form, kZones, row, 0);
  forms_select_field_cell(form, kZones, row, 0, 1);
  forms_select_field_cell(form, kZones, row, 1, 1);
}

// The list row of the stored zone, searched from row 0 over the rows the
// initialiser filled; -1 when none.
std::int32_t zone_row(forms_form form, std::int16_t zone) {
  std::int32_t rows = 0;
  std::int32_t row = -1;
  for (std::int32_t r = 0; r < FORMS_ROWS_MAX; ++r) {
    char text[16] = {};
    if (forms_get_field_text(form, kZones, r, 0, 15, text, nullptr, nullptr) != FORMS_OK) break;
    ++rows;
    short z = 0;
    if (row < 0 && std::sscanf(text, "%hd", &z) == 1 && z == zone) row = r;
  }
  return rows > 0 ? row : -1;
}

// After the zone changed: its name, its list row and its projection.
void show_zone(forms_form form, const cs_rec& rec) {
  std::string path;
  qor_status st = QOR_S_SUCCESS;
  if (!catalogue(&path, &st)) return;
  show_zone_name(form, path, rec);
  const std::int32_t row = zone_row(form, rec.variant);
  if (row >= 0) mark_row(form, row);
  show_projection(form, rec);
}

}  // namespace

void QORprm_d_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_prm_init(form, state, false, status);
  const cs_rec& rec = state->subform_cs;
  std::string path;
  if (!catalogue(&path, status)) return;
  QORput_int_field(form, kZone, rec.variant);
  show_zone_name(form, path, rec);
  std::int32_t count = 0;
  CGspcs_cnt(path.c_str(), edition(rec), &count, status);
  if (!qor_ok(*status)) return;
  std::int32_t current = 0;
  if (count > 0) {
    qor_block rows = QORalloc_rows(count, CG_ZONE_ROW_SIZE);
    if (!rows) {
      *status = QOR_E_LIST_MEMORY;
      return;
    }
    CGspcs_get_all(path.c_str(), edition(rec), rows.get(), count, status);
    if (!qor_ok(*status)) return;
    for (std::int32_t r = 0; r < count; ++r) {
      const unsigned char* row = rows.get() + static_cast<std::size_t>(r) * CG_ZONE_ROW_SIZE;
      std::int16_t zone = 0;
      std::memcpy(&zone, row, sizeof zone);
      char number[16];
      std::snprintf(number, sizeof number, "%d", zone);
      const char* name = reinterpret_cast<const char*>(row + 2);
      const std::string text(name, ::strnlen(name, CG_ZONE_ROW_SIZE - 2));
      forms_set_field_text(form, kZones, r, 0, number, 0);
      forms_set_field_text(form, kZones, r, 1, text.c_str(), 0);
      if (zone == rec.variant) current = r;
    }
    mark_row(form, current);
  }
  show_projection(form, rec);
  QORfinish_prm_init(form, hooks, status);
}

void QORprm_d_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  auto* state = static_cast<cs_form_rec*>(QORbegin_notify(form));
  if (state == nullptr) return;
  cs_rec& rec = state->subform_cs;
  qor_status st = QOR_S_SUCCESS;
  switch (gadget) {
    case GADGET_ACCEPT:
    case GADGET_CANCEL:
      QORclose_prm_form(form, state, gadget == GADGET_ACCEPT);
      return;
    case kZone:
      QORedit_field(form, gadget, QORkey_in_zone, &rec, false);
      show_zone(form, rec);
      return;
    case kZoneName: {
      char name[81] = {};
      forms_get_field_text(form, gadget, 0, 0, 80, name, nullptr, nullptr);
      std::string path;
      if (!catalogue(&path, &st)) return;
      std::int16_t zone = rec.variant;
      CGsp_nam_t_num(path.c_str(), edition(rec), name, &zone, &st);
      if (qor_ok(st)) {
        st = QOR_S_SUCCESS;
      } else {
        st = QOR_E_ZONE;
        zone = rec.variant;
      }
      qor_status shown = QOR_S_SUCCESS;
      QORshow_form_msg(form, GADGET_MESSAGE, st, &shown);
      char text[16];
      std::snprintf(text, sizeof text, "%d", zone);
      const qor_status keyed = QORkey_text(QORkey_in_zone, text, &rec);
      if (keyed != QOR_S_SUCCESS) QORshow_form_msg(form, GADGET_MESSAGE, keyed, &shown);
      QORput_int_field(form, kZone, rec.variant);
      show_zone(form, rec);
      return;
    }
    case kZones: {
      std::int32_t row = -1;
      forms_get_field_active_row(form, kZones, &row, nullptr);
      if (row < 0) return;
      char number[16] = {}, name[CG_ZONE_NAME_SIZE] = {};
      forms_get_field_text(form, kZones, row, 0, 15, number, nullptr, nullptr);
      const qor_status keyed = QORkey_text(QORkey_in_zone, number, &rec);
      if (keyed != QOR_S_SUCCESS) {
        QORshow_form_msg(form, GADGET_MESSAGE, keyed, &st);
        return;
      }
      forms_get_field_text(form, kZones, row, 1, CG_ZONE_NAME_SIZE - 1, name, nullptr, nullptr);
      QORput_int_field(form, kZone, rec.variant);
      forms_set_field_text(form, kZoneName, 0, 0, name, 0);
      show_projection(form, rec);
      return;
    }
    case kReview: {
      struct review_form {
        std::int16_t proj_alg;
        std::int32_t label;
        const char* file;
        forms_notify_fn notify;
        void (*init)(forms_form, cs_form_rec*, qor_status*);
      };
      static constexpr review_form kReviews[] = {
          {CS_TYPE_LAMBERT, 106, "prm_a.frm", QORprm_a_notify, QORprm_a_review_init},
          {CS_TYPE_TRANSV_MERCATOR, 108, "prm_c.frm", QORprm_c_notify, QORprm_c_review_init},
          {CS_TYPE_OBLIQUE_MERCATOR, 111, "prm_f.frm", QORprm_f_notify, QORprm_f_review_init},
      };
      for (const review_form& r : kReviews)
        if (r.proj_alg == rec.proj_alg) {
          QORopen_prm_review(&QORzone_review, form, state, kReview, r.label, r.file, r.notify,
                             r.init);
          return;
        }
      forms_set_gadget_off(form, kReview);
      return;
    }
    default:
      return;
  }
}
