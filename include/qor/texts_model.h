/*  Message codes of the words that make up the column headings of the
 *  coordinate readouts (facility 0x8e8, texts in "qorrc.msg"). The wording
 *  lives in the message file; the program fixes only the codes.
 */
#pragma once

#include "qor/status.h"

inline constexpr qor_status QOR_TXT_AXIS_GEO_A = 0x8e8801eu;    // first geographic axis (latitude)
inline constexpr qor_status QOR_TXT_AXIS_GEO_B = 0x8e88026u;    // second geographic axis (longitude)
inline constexpr qor_status QOR_TXT_AXIS_PROJ_A = 0x8e8802eu;   // first projected axis (easting)
inline constexpr qor_status QOR_TXT_AXIS_PROJ_B = 0x8e88036u;   // second projected axis (northing)
inline constexpr qor_status QOR_TXT_HEIGHT = 0x8e8803eu;        // height
inline constexpr qor_status QOR_TXT_GEOCENTRIC = 0x8e88046u;    // geocentric heading, first word
inline constexpr qor_status QOR_TXT_GEOCENTRIC_AXES = 0x8e881deu;  // geocentric heading, second word
inline constexpr qor_status QOR_TXT_SECONDARY = 0x8e8804eu;     // marks the secondary system
inline constexpr qor_status QOR_TXT_PAPER = 0x8e88056u;         // paper heading, first word
inline constexpr qor_status QOR_TXT_PAPER_AXES = 0x8e881e6u;    // paper heading, second word
inline constexpr qor_status QOR_TXT_DESIGN = 0x8e8805eu;        // design-unit heading, first word
inline constexpr qor_status QOR_TXT_DESIGN_AXES = 0x8e881eeu;   // design-unit heading, second word
inline constexpr qor_status QOR_TXT_YEARS = 0x8e881d6u;         // unit word of the magnetic epoch
