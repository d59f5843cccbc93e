/*  Lists of unit names for the forms: the rows of a field's pull-down list
 *  from one table of the units of measure, in table order.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/forms/forms.h"
#include "qor/status.h"

enum class qor_unit_table { linear, angular, area, volume };

// Writes the names of the table into the list of gadget, row 0 on, leaving
// out names longer than max_chars (0: every name) so that the rows have no
// gaps. The number of rows written.
std::int32_t QORfill_unit_list(forms_form form, std::int32_t gadget, qor_unit_table table,
                               std::size_t max_chars);

// The name of a unit by its index (linear units 1-based, the others
// 0-based) into name (UOM_NAME_SIZE bytes); the lookup's status.
void QORunit_name(qor_unit_table table, std::int16_t index, char* name, qor_status* status);
