/*  Status codes of the definition storage (facility 0x884): parameter-file
 *  sections and the catalogue data of the datum-transformation models. The
 *  magnetic model's codes are in status_mag.h.
 *
 *  The first four are the read statuses of QORget_pf_param; the codes of
 *  0x884b102 on are the storage's own.
 */
#pragma once

#include "qor/status_mag.h"
#include "qor/status_services.h"

// QORget_pf_param: the element is not in the file.
inline constexpr qor_status QOR_E_PF_NO_ELEMENT = 0x8848382u;
// QORget_pf_param: the value does not fit the caller's destination.
inline constexpr qor_status QOR_E_PF_SIZE = 0x8848372u;
// QORget_pf_param: the key is not in the element.
inline constexpr qor_status QOR_E_PF_NO_KEY = 0x884837au;
// QORget_pf_param, any other failure, and a value whose stored type is not the
// one asked for: QOR_E_NOT_APPLICABLE (0x884808a, status_services.h).

// The local time of writing could not be worked out (store_date_time).
inline constexpr qor_status QOR_E_LOCAL_TIME = qor_make_code(QOR_FAC_PROGRAM, 0x620, 2);
// A parameter could not be added to a section: the section is incomplete and
// its caller must not commit it.
inline constexpr qor_status QOR_E_SECTION_ADD = qor_make_code(QOR_FAC_PROGRAM, 0x621, 2);
// A coefficient count of a catalogue model is negative or beyond the room of
// its 640-byte coefficient buffer.
inline constexpr qor_status QOR_E_DT_COEF_COUNT = qor_make_code(QOR_FAC_PROGRAM, 0x622, 2);
// A Molodensky section on the user ellipsoid lacks a semi-major axis above 0
// or an eccentricity in [0, 1).
inline constexpr qor_status QOR_E_DT_USER_ELLIPSOID = qor_make_code(QOR_FAC_PROGRAM, 0x623, 2);

static_assert(QOR_E_LOCAL_TIME == 0x884b102u);
static_assert(QOR_E_SECTION_ADD == 0x884b10au);
static_assert(QOR_E_DT_COEF_COUNT == 0x884b112u);
static_assert(QOR_E_DT_USER_ELLIPSOID == 0x884b11au);
