/*  Element scan and placement: the direct scan that finds the first or
 *  second live type-56 element of a design file on disk, the writers that
 *  place the primary and the secondary element in the active design file
 *  through the host, and the thin wrappers of the host's element and
 *  settings operations.
 *
 *  Design file as the direct scan reads it: elements from byte 0, each with
 *  word 0 (type in bits 8-14, deleted in bit 15) and word 1 (words to
 *  follow); the next element starts 2 x word 1 + 4 bytes further on. A
 *  word 0 or word 1 of 0xFFFF, the end of the file, fewer than 4 bytes left,
 *  or an element that runs past the end of the file ends the design: bytes
 *  that could not be read are never used.
 */
#pragma once

#include <cstdint>

#include "model/cs_rec.h"
#include "qor/status_live.h"
#include "storage/cs_elem.h"

inline constexpr std::int16_t CS_FIND_FIRST = 0;
inline constexpr std::int16_t CS_FIND_SECOND = 1;
// The host's type mask for type 56 alone.
inline constexpr std::uint16_t CS_ELEM_TYPE_MASK[4] = {0, 0, 0, 0x0080};

// The first (mode CS_FIND_FIRST) or second (CS_FIND_SECOND) type-56 element
// of the file that is not deleted, into dest (1536 bytes): the element's own
// bytes, at most 1536, the rest of dest zero. QOR_E_DGN_OPEN when the file
// cannot be opened; QOR_E_NO_CS_ELEM when the design ends first (dest is
// then all zero).
void QORfind_cs_elem(const char* path, std::int16_t mode, unsigned char* dest, qor_status* status);
// The same with modes 0 and 1; the two middle arguments are not used.
void QORfind_primary_elem(const char* path, unsigned char* dest, const void* unused1,
                          const void* unused2, qor_status* status);
void QORfind_secondary_elem(const char* path, unsigned char* dest, const void* unused1,
                            const void* unused2, qor_status* status);

// Builds an element (QORcs_to_elem of a live record); the writers call it
// only when they need that element.
using cs_elem_builder = void (*)(cs_elem* elem, qor_status* status);

// Placement of built elements in the active design file (DGNNAM), which must
// be the file the live records were loaded from (the active-file record):
// QOR_E_NO_DGNNAM when the host cannot supply DGNNAM, QOR_E_NOT_LOADED_FROM
// when the active-file record is empty or names another file; nothing is
// written then. QOR_E_ELEM_WRITE when the host refuses the scan or a write.
//
// The primary: replaces a first type-56 element of 766 words; appends when
// there is none; when the first one has another size, marks it and every
// further type-56 element deleted (their first word only), then appends the
// element and, when a 766-word second element (a secondary) was among the
// deleted, the element of the live secondary (build_secondary) behind it. A
// failed delete stops there: nothing is appended.
void QORplace_primary_elem(const cs_elem* elem, cs_elem_builder build_secondary,
                           qor_status* status);
// The secondary: needs a first type-56 element (else QOR_E_ELEM_WRITE,
// nothing written); replaces a second one of 766 words; appends when there
// is none; when the second one has another size, marks it and every further
// type-56 element deleted and appends, so the new element is the second.
void QORplace_secondary_elem(const cs_elem* elem, qor_status* status);

// The writers of the live records: QORcs_to_elem, then the placement above.
void QORwrite_primary_cs_elem(cs_rec* rec, qor_status* status);
void QORwrite_secondary_cs_elem(cs_rec* rec, qor_status* status);

// Host wrappers: the arguments pass unchanged, the host's result comes back.
void QORhost_start_element_scan(const std::uint16_t start[2], int zero,
                                const std::uint16_t type_mask[4], const void* none1,
                                const void* none2, const void* none3, const void* none4,
                                const char* path, std::int16_t* status, const void* none5);
void QORhost_read_next_element(void* buffer, int max_words, std::int16_t* status,
                               std::uint16_t* block, std::uint16_t* word_offset,
                               std::int32_t* words_to_follow);
void QORhost_end_element_scan();
void QORhost_write_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_bytes,
                                  const void* element, std::int16_t* status);
void QORhost_read_design_element(std::uint16_t block, std::uint16_t byte_offset, int raw_words,
                                 void* buffer, std::int16_t* status);
void QORhost_get_tcb_var(const char* name, int max_words, void* value, std::int16_t* status);
void QORhost_set_tcb_var(const char* name, int max_words, const void* value,
                         std::int16_t* status);
