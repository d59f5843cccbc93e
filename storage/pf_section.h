/*  Parameter-file sections: what every section writer and reader shares.
 *
 *  A definition saved outside the design file is one element of a parameter
 *  file (platform/pf/pf.h): an ordered list of typed parameters, each a key,
 *  a unit word, a value and limits, handed to the library as a prm_desc.
 *  Writers append keys to an element their caller created and leave opening,
 *  creating and closing to the caller; readers read keys by name, so the
 *  order of keys in a file does not matter.
 *
 *  Invariants of the writers:
 *   1. Every TAB7K3_PF_add_param is tested. The first add that fails ends the
 *      section with QOR_E_SECTION_ADD: a section missing keys must never be
 *      committed over a saved one, so the caller closes without commit.
 *   2. Numbers and texts go out at full precision: a value read back through
 *      the section reader is the same double.
 *
 *  Every section begins with class_name, in the coordinate-system and
 *  datum-transformation sections a number key, then the platform keys
 *  (QORadd_platform_keys). Readers never read the platform keys.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/pf/pf.h"
#include "qor/status_storage.h"

inline constexpr const char* QOR_SOURCE_PLATFORM = "QOR";    // every definition section
inline constexpr const char* QOR_ARCHIVE_PLATFORM = "TULM";  // the archive header
inline constexpr const char* QOR_PLATFORM_VERSION = "04.00.02.00";

// The date text: 24 characters and the NUL.
inline constexpr std::size_t QOR_DATE_TIME_SIZE = 25;

// Limit pairs of the section keys.
inline constexpr double QOR_PF_WIDE_UPPER = 999999999.0;
inline constexpr double QOR_PF_WIDE_LOWER = -999999999.0;

/*  The one way the system reads a parameter: the value of key in element,
 *  which must be stored with the value type `type` (PF_TYPE_*), into dest of
 *  dest_size bytes (2, 4 or 8 for the numbers; the text with its NUL must fit
 *  for type 13). Statuses:
 *    QOR_S_SUCCESS
 *    QOR_E_PF_NO_KEY       the key is not in the element (library 0x960809a)
 *    QOR_E_PF_NO_ELEMENT   the element is not in the file (0x9608062)
 *    QOR_E_PF_SIZE         the value does not fit dest (0x9608092)
 *    QOR_E_NOT_APPLICABLE  the stored type is not `type`, or any other
 *                          failure of the library
 *  On failure dest is untouched.
 */
void QORget_pf_param(const char* elem, const char* key, std::int32_t type, void* dest,
                     std::size_t dest_size, qor_status* status);
void QORget_pf_i16(const char* elem, const char* key, std::int16_t* value, qor_status* status);
void QORget_pf_i32(const char* elem, const char* key, std::int32_t* value, qor_status* status);
void QORget_pf_f64(const char* elem, const char* key, double* value, qor_status* status);
void QORget_pf_text(const char* elem, const char* key, char* text, std::size_t size,
                    qor_status* status);

// Appends one parameter to the element. False, with *status QOR_E_SECTION_ADD,
// when the library refuses it; writers stop at the first false.
bool QORadd_pf_param(const char* elem, const prm_desc& desc, qor_status* status);
bool QORadd_pf_text(const char* elem, const char* key, const char* text, qor_status* status);

// The three platform keys: source_platform (platform: QOR_SOURCE_PLATFORM or
// QOR_ARCHIVE_PLATFORM), platform_version, store_date_time.
bool QORadd_platform_keys(const char* elem, const char* platform, qor_status* status);

/*  The keys of a section gathered before any is added, so a writer does its
 *  lookups first and a failed lookup adds nothing. The texts live in the
 *  list until it is gone (descriptors point at them).
 */
struct qor_section_keys {
  std::vector<prm_desc> descs;
  std::deque<std::string> texts;
};
void QORsection_text(qor_section_keys& keys, const char* key, std::string text);
void QORsection_i16(qor_section_keys& keys, const char* key, std::int16_t value,
                    std::int16_t upper, std::int16_t lower);
void QORsection_i32(qor_section_keys& keys, const char* key, std::int32_t value,
                    std::int32_t upper, std::int32_t lower);
// Doubles: the wide limits 999999999.0 and -999999999.0 unless given.
void QORsection_f64(qor_section_keys& keys, const char* key, const char* unit, double value,
                    double upper = QOR_PF_WIDE_UPPER, double lower = QOR_PF_WIDE_LOWER);
// The platform keys with the time of writing; false (QOR_E_LOCAL_TIME) when
// the date text cannot be made.
bool QORsection_platform(qor_section_keys& keys, const char* platform, qor_status* status);
// Adds the keys in order; false at the first refused add (QOR_E_SECTION_ADD).
bool QORsection_add_all(const char* elem, const qor_section_keys& keys, qor_status* status);

/*  The steps of a section reader: each read or key-in reports its status
 *  here. A key that is missing only skips its key-in (the record keeps its
 *  default); a value that is there but cannot be read (another type, too
 *  long) or that its key-in refuses is a failure of the section, kept as the
 *  first such. The reader's status: that first failure, else the status of
 *  its last step.
 */
struct qor_section_steps {
  qor_status first_failure = 0;
  qor_status last = QOR_S_SUCCESS;
};
// Records one step's status; true when it succeeded.
bool QORsection_step(qor_section_steps& steps, qor_status status);
qor_status QORsection_result(const qor_section_steps& steps);

// A text of any length, cut to size - 1 bytes at a character boundary (the
// size is asked first, so no saved text can overrun text).
void QORget_pf_text_cut(const char* elem, const char* key, char* text, std::size_t size,
                        qor_status* status);

/*  The date text of store_date_time: the local time t in the form of the C
 *  library's asctime without its newline, "Wed Jan  5 09:03:07 2022": English
 *  weekday and month whatever the locale, the day right-aligned in three
 *  characters, the four-digit year. text: size bytes, at least
 *  QOR_DATE_TIME_SIZE (else QOR_E_NOT_APPLICABLE). QOR_E_LOCAL_TIME when the
 *  local time cannot be worked out or its year has not four digits. On
 *  failure text is untouched.
 */
void QORformat_date_time(std::time_t t, char* text, std::size_t size, qor_status* status);
// The same for the time now.
void QORstore_date_time(char* text, std::size_t size, qor_status* status);
