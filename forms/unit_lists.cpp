/*  Lists of unit names (see unit_lists.h).
 *
 *  Source: the program's own forms layer over the units lookups.
 */
#include "forms/unit_lists.h"

#include <cstring>

#include "model/uom.h"

namespace {

using lookup_fn = void (*)(std::int16_t, std::int16_t*, char*, double*, qor_status*);

lookup_fn lookup_of(qor_unit_table table) {
  switch (table) {
    case qor_unit_table::linear: return QORfind_lin_unit;
    case qor_unit_table::angular: return QORfind_ang_unit;
    case qor_unit_table::area: return QORfind_area_unit;
    case qor_unit_table::volume: return QORfind_vol_unit;
  }
  // Reached only by a value outside the four enumerators, which is then looked up as a linear
  // unit.
  return QORfind_lin_unit;
}

}  // namespace

void QORunit_name(qor_unit_table table, std::int16_t index, char* name, qor_status* status) {
  // The lookup takes a pointer to the index, so it gets this function's own copy and the caller's
  // variable can't change.
  lookup_of(table)(UOM_BY_INDEX, &index, name, nullptr, status);
}

std::int32_t QORfill_unit_list(forms_form form, std::int32_t gadget, qor_unit_table table,
                               std::size_t max_chars) {
  const std::int16_t first = table == qor_unit_table::linear ? 1 : 0;
  std::int32_t row = 0;
  // No row count is known here: the loop ends only when a lookup fails.
  for (std::int16_t index = first;; ++index) {
    char name[UOM_NAME_SIZE] = {};
    qor_status st = QOR_S_SUCCESS;
    QORunit_name(table, index, name, &st);
    if (!qor_ok(st)) break;  // past the table's last row
    // Skipping leaves row unchanged, so with a limit of 2 "mile" takes no row and later rows no
    // longer match unit indexes.
    if (max_chars != 0 && std::strlen(name) > max_chars) continue;
    forms_set_list_text(form, gadget, row++, 0, name, 0);
  }
  return row;
}
