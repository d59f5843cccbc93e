/*  "defcs.frm": the coordinate-system form (see defcs_form.h).
 *
 *  Source: the program's own form.
 *  Deviations: an empty catalogue gives an empty list (a block of no rows is
 *    not an allocation failure); a sub-form whose initialiser fails is
 *    deleted and its button set off (form_framework.h); the reset button
 *    pops up after its action, as the library's command buttons do when the
 *    program sets them off.
 */
#include "forms/defcs_form.h"

#include <array>
#include <cstring>
#include <iterator>
#include <memory>

#include "common/orv.h"
#include "forms/cps_form.h"
#include "forms/detail_forms.h"
#include "forms/param_form_kit.h"
#include "forms/prm_forms.h"
#include "model/catalogues.h"
#include "model/projection_select.h"
#include "platform/cg/cg_cat.h"
#include "qor/status_forms.h"

namespace {

// Detail sub-forms: button, label, file, routines, code of a missing form
// file, button set off then.
const qor_subform<cs_form_rec> kDetails[] = {
    {DEFCS_VD_HGT, 104, "vd_hgt.frm", QORvd_hgt_init, QORvd_hgt_notify, QOR_E_NO_VD_HGT_FORM,
     false},
    {DEFCS_E_PRM, 102, "e_prm.frm", QORe_prm_init, QORe_prm_notify, QOR_E_NO_E_PRM_FORM, true},
    {DEFCS_UNIT_F, 105, "unit_f.frm", QORunit_f_init, QORunit_f_notify, QOR_E_NO_UNIT_F_FORM,
     false},
    {DEFCS_GRNOFF, 103, "grnoff.frm", QORgrnoff_init, QORgrnoff_notify, QOR_E_NO_GRNOFF_FORM,
     false},
    {DEFCS_CSDESC, 202, "csdesc.frm", QORcsdesc_init, QORcsdesc_notify, QOR_E_NO_CSDESC_FORM,
     false},
    {DEFCS_SPHMDL, 203, "sphmdl.frm", QORsphmdl_init, QORsphmdl_notify, QOR_E_NO_SPHMDL_FORM,
     false},
};

// Projection-parameter sub-forms; a missing form file leaves button 22 set.
#define QOR_PRM_FORM(label, file, name) \
  {DEFCS_PARAMETERS, label, file, QORprm_##name##_init, QORprm_##name##_notify, \
   QOR_E_NO_PRM_FORM, false}
const qor_subform<cs_form_rec> kPrmForms[] = {
    QOR_PRM_FORM(110, "prm_e.frm", e),    // 0: types 1, 3, 4
    QOR_PRM_FORM(106, "prm_a.frm", a),    // 1: 2, 12, 41
    QOR_PRM_FORM(108, "prm_c.frm", c),    // 2: 5, 6, 9, 11, 15, 19, 20, 23..31, 42, 46
    QOR_PRM_FORM(107, "prm_b.frm", b),    // 3: 8
    QOR_PRM_FORM(109, "prm_d.frm", d),    // 4: 10, 21
    QOR_PRM_FORM(111, "prm_f.frm", f),    // 5: 13
    QOR_PRM_FORM(112, "prm_g.frm", g),    // 6: 14
    QOR_PRM_FORM(113, "prm_h.frm", h),    // 7: 22
    QOR_PRM_FORM(114, "prm_m.frm", m),    // 8: 32
    QOR_PRM_FORM(115, "prm_j.frm", j),    // 9: 33
    QOR_PRM_FORM(116, "prm_k.frm", k),    // 10: 35
    QOR_PRM_FORM(120, "prm_o.frm", o),    // 11: 36
    QOR_PRM_FORM(121, "prm_p.frm", p),    // 12: 37
    QOR_PRM_FORM(122, "prm_q.frm", q),    // 13: 38
    QOR_PRM_FORM(123, "prm_i.frm", i),    // 14: 39
    QOR_PRM_FORM(125, "prm_r.frm", r),    // 15: 40
    QOR_PRM_FORM(124, "prm_s.frm", s),    // 16: 43
    QOR_PRM_FORM(119, "prm_n.frm", n),    // 17: 44
    QOR_PRM_FORM(117, "prm_k2.frm", k2),  // 18: 45
    QOR_PRM_FORM(118, "prm_l.frm", l),    // 19: 47
    QOR_PRM_FORM(126, "prm_t.frm", t),    // 20: 48
};
#undef QOR_PRM_FORM

// The row of kPrmForms for cs_type 1..48, -1 for none.
constexpr std::array<std::int8_t, 49> kPrmRow = {
    -1,                                  // 0
    0,  1,  0,  0,  2,  2,  -1, 3,  2,   // 1..9
    4,  2,  1,  5,  6,  2,  -1, -1, -1,  // 10..18
    2,  2,  4,  7,  2,  2,  2,  2,  2,   // 19..27
    2,  2,  2,  2,  8,  9,  -1, 10, 11,  // 28..36
    12, 13, 14, 15, 1,  2,  16, 17, 18,  // 37..45
    2,  19, 20,                          // 46..48
};
static_assert(std::size(kPrmForms) == 21);

// A block of count catalogue rows: null when it cannot be had.
struct block_free {
  void operator()(void* p) const { ORVfree(p); }
};

template <typename Row>
std::unique_ptr<Row, block_free> rows_of(std::int32_t count) {
  return std::unique_ptr<Row, block_free>(
      static_cast<Row*>(ORVcalloc(static_cast<std::size_t>(count), sizeof(Row))));
}

void fill_projections(forms_form form, const cs_rec* cs, qor_status* status) {
  char name[CG_CAT_NAME_SIZE] = {};
  QORformat_cs_projection(cs, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, DEFCS_PROJECTION, 0, 0, name, 0);
  // The catalogue's last entry is not offered.
  QORfill_catalogue_list(form, DEFCS_PROJECTION, QORcount_system_cs, QORlist_system_cs, 1, status);
  if (!qor_ok(*status)) return;
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, DEFCS_PROJECTION, name, &sel);
}

void fill_datums(forms_form form, const cs_rec* cs, qor_status* status) {
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORformat_cs_datum(cs, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, DEFCS_DATUM, 0, 0, name, 0);
  std::int32_t count = 0;
  QORcount_datums(&count, status);
  if (!qor_ok(*status)) return;
  if (count > 0) {
    auto rows = rows_of<datum_row>(count);
    if (!rows) {
      *status = QOR_E_LIST_MEMORY;
      return;
    }
    QORlist_datums(rows.get(), count, status);
    if (!qor_ok(*status)) return;
    for (std::int32_t i = 0; i < count; ++i)
      forms_set_list_text(form, DEFCS_DATUM, i, 0, rows.get()[i].datum_name, 0);
  }
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, DEFCS_DATUM, name, &sel);
}

void fill_ellipsoids(forms_form form, const cs_rec* cs, qor_status* status) {
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  QORformat_cs_ellipsoid(cs, name, status);
  if (!qor_ok(*status)) return;
  forms_set_field_text(form, DEFCS_ELLIPSOID, 0, 0, name, 0);
  QORfill_ellipsoid_list(form, DEFCS_ELLIPSOID, status);
  if (!qor_ok(*status)) return;
  qor_status sel = QOR_S_SUCCESS;
  QORselect_list_row(form, DEFCS_ELLIPSOID, name, &sel);
}

// A list field shows the record's current value: the datum or ellipsoid
// name that an entry may have changed too.
void show_datum_and_ellipsoid(forms_form form, const cs_rec* cs, bool datum) {
  char name[QOR_CAT_ROW_NAME_SIZE] = {};
  qor_status st = QOR_S_SUCCESS;
  if (datum) {
    QORformat_cs_datum(cs, name, &st);
    QORshow_list_value(form, DEFCS_DATUM, name, &st);
  }
  QORformat_cs_ellipsoid(cs, name, &st);
  QORshow_list_value(form, DEFCS_ELLIPSOID, name, &st);
}

// Accept and cancel: the form goes; in mode 3 the control-point form is
// told (its button pops up, and a fit of a system that changed goes).
void close_defcs(forms_form form, cs_form_rec* state) {
  cs_backup_pending = 1;
  QORclose_form(form);
  if (state->mode == CS_FORM_CONTROL_POINTS && state->parent_form != 0)
    QORcps_defcs_closed(state->parent_form);
}

}  // namespace

const qor_subform<cs_form_rec>* QORdefcs_detail_subform(std::int32_t button) {
  for (const auto& row : kDetails)
    if (row.button == button) return &row;
  return nullptr;
}

const qor_subform<cs_form_rec>* QORdefcs_prm_subform(std::int16_t cs_type) {
  if (cs_type < 1 || cs_type >= static_cast<std::int16_t>(kPrmRow.size())) return nullptr;
  const int row = kPrmRow[static_cast<std::size_t>(cs_type)];
  return row >= 0 ? &kPrmForms[row] : nullptr;
}

void QORfill_defcs_lists(forms_form form, const cs_rec* cs, qor_status* status) {
  *status = QOR_S_SUCCESS;
  fill_projections(form, cs, status);
  if (qor_ok(*status)) fill_datums(form, cs, status);
  if (qor_ok(*status)) fill_ellipsoids(form, cs, status);
}

void QORdefcs_cancel(forms_form form, cs_form_rec* state) {
  if (state->subform != 0) QORclose_prm_form(state->subform, state, false);  // its review too
  if (cs_backup_pending == 0) state->cs = cs_form_backup;
  close_defcs(form, state);
}

void QORdefcs_init(forms_form form, cs_form_rec* state, qor_status* status) {
  const bool hooks = QORbegin_form_init(form, state, state->parent_form, "qordcs0", true);
  QORfill_defcs_lists(form, &state->cs, status);
  if (!qor_ok(*status)) return;
  QORfinish_form_init(form, hooks, status);
}

void QORdefcs_notify(std::int32_t, std::int32_t gadget, double, forms_form form) {
  cs_form_rec* state = QORbegin_cs_notify(form);
  if (state == nullptr) return;
  qor_status st = QOR_S_SUCCESS;
  switch (gadget) {
    case GADGET_ACCEPT:
      state->accepted = 1;
      close_defcs(form, state);
      break;
    case GADGET_CANCEL:
      state->cs = cs_form_backup;
      close_defcs(form, state);
      break;
    case GADGET_RESET:
      state->cs = cs_form_backup;
      QORfill_defcs_lists(form, &state->cs, &st);
      if (!qor_ok(st)) QORshow_form_msg(form, GADGET_MESSAGE, st, &st);
      forms_set_gadget_off(form, GADGET_RESET);  // a command button pops up after its action
      break;
    case DEFCS_PROJECTION:
      // A projection can bring its own datum and ellipsoid.
      QORedit_field(form, gadget, QORkey_in_projection, &state->cs, true);
      show_datum_and_ellipsoid(form, &state->cs, true);
      break;
    case DEFCS_DATUM:
      QORedit_field(form, gadget, QORkey_in_datum, &state->cs, true);
      show_datum_and_ellipsoid(form, &state->cs, false);
      break;
    case DEFCS_ELLIPSOID:
      QORedit_field(form, gadget, QORkey_in_ellipsoid, &state->cs, true);
      break;
    case DEFCS_PARAMETERS: {
      const qor_subform<cs_form_rec>* sub = QORdefcs_prm_subform(state->cs.cs_type);
      if (sub == nullptr) {
        QORshow_form_msg(form, GADGET_MESSAGE, QOR_T_NO_PRM_FORM, &st);
        forms_set_gadget_off(form, DEFCS_PARAMETERS);
        break;
      }
      QORopen_cs_subform(form, state, *sub);
      break;
    }
    default:
      if (const qor_subform<cs_form_rec>* sub = QORdefcs_detail_subform(gadget))
        QORopen_cs_subform(form, state, *sub);
      break;
  }
}
