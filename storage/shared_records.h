/*  The live records in named POSIX shared memory.
 *
 *  Six objects whose names are "/" + the base name + a suffix, each mapped
 *  read/write whole:
 *
 *    "-prim_cs"      4512  primary cs_rec              QORprimary
 *    "-sec_cs"       4512  secondary cs_rec            QORsecondary
 *    "-p_to_s_dt"    2184  dt_rec, primary to secondary QORp_to_s_dt
 *    "-uom_tables"   2656  uom_rec                     QORunits
 *    "-active_file"   260  path of the design file the records were loaded
 *                          from, zero-terminated       QORactive_file
 *    "-load_gen"        8  u64 load generation, raised by every load
 *
 *  The base name is "QOR_" and the value of TCBKEY (an empty value counts as
 *  unset; at most 35 characters; no '/'), else "QOR_%08x" with the process
 *  id. Processes that see the same TCBKEY share the records.
 *
 *  Invariants:
 *   1. Each object is created with O_CREAT|O_EXCL, mode 0600 (only this
 *      user's processes share it): this process knows whether it made the
 *      set ("-prim_cs" new), and only the creator sizes an object.
 *   2. An opener of an existing object waits until it has its full size and
 *      refuses one of another size (QOR_E_SHARED_SIZE): objects outlive
 *      their processes, and one made by another build or left half made is
 *      never used as this layout.
 *   3. A pid-named set belongs to this process alone: one found at start-up
 *      is a leftover of a dead process with the same id and is made afresh;
 *      QORremove_private_records removes the names at exit (the views stay
 *      valid until the process ends).
 *   4. Views are never unmapped; the end of the process releases them.
 *
 *  No locks: other processes may read or change the records at any time.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "qor/status_live.h"
#include "storage/active_file.h"

inline constexpr std::size_t QOR_TCBKEY_MAX = 35;           // characters of TCBKEY
inline constexpr std::size_t QOR_SHARED_BASE_SIZE = 40;     // base name and its NUL
inline constexpr std::size_t QOR_SHARED_NAME_MAX = 71;      // a record's name

// Writes the base name into buffer (size bytes, at least QOR_SHARED_BASE_SIZE).
// QOR_E_TCBKEY_LONG, QOR_E_TCBKEY_SLASH, or QOR_E_NOT_APPLICABLE for a
// buffer too small; the buffer is "" then.
void QORmake_shared_prefix(char* buffer, std::size_t size, qor_status* status);

// Creates or opens the records in the order of the table and sets the
// words. *created: the "-prim_cs" object did not exist before this process
// made it. QOR_E_SHARED_MAP when creating or mapping fails, QOR_E_SHARED_SIZE
// (invariant 2), or the status of QORmake_shared_prefix; the records before
// the failing one stay mapped.
void QORmap_shared_records(bool* created, qor_status* status);

// Sets the four exported words and the active-file pointer to null.
void QORrelease_definitions(qor_status* status);

// Removes the names of this process's pid-named set (no TCBKEY) from the
// system; nothing for a TCBKEY set. Safe to call more than once, and from
// the exit hook.
void QORremove_private_records();

// The load generation of the live set: 0 before the mapping. A command that
// holds a copy of a definition takes it with the copy and stores the copy
// only while QORcheck_load_generation answers success.
std::uint64_t QORload_generation();
// QOR_E_STALE_COPY when the live set was loaded again since generation gen.
void QORcheck_load_generation(std::uint64_t gen, qor_status* status);
// Raises the generation (the load does, once per load).
void QORraise_load_generation();
