/*  Status codes of the magnetic field model of the primary coordinate system
 *  (the model, its epoch and its degree).
 */
#pragma once

#include "qor/status_services.h"

// The epoch text is not one number, or the epoch lies outside the model's
// epochs (from the first to five years after the last).
inline constexpr qor_status QOR_E_MAG_EPOCH = 0x8848092u;
// An epoch keyed while no model is attached (the catalogue's "no such entry").
inline constexpr qor_status QOR_E_MAG_NO_MODEL = 0xfcf80aau;
// A degree outside 1..mag_max_degree.
inline constexpr qor_status QOR_E_MAG_DEGREE = 0xfcf8092u;
// No memory for the arrays of a model's epochs.
inline constexpr qor_status QOR_E_MAG_MEMORY = 0x884820au;
// A model of the catalogue has no epochs: it cannot be selected.
inline constexpr qor_status QOR_E_MAG_NO_EPOCHS = qor_make_code(QOR_FAC_PROGRAM, 0x624, 2);

static_assert(QOR_E_MAG_NO_EPOCHS == 0x884b122u);
