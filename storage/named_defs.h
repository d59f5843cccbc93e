/*  Named definitions: the primary or secondary coordinate system, the datum
 *  transformation, the working units and the paper units saved under a name
 *  of the user's in four parameter files of the catalogue folder, one
 *  element per name, and recalled by that name into the active design file.
 *
 *    kind                   file            element description
 *    coordinate system      "named_cs.pf"   0x8e881fe
 *    datum transformation   "named_dt.pf"   0x8e88206
 *    working units          "named_wu.pf"   0x8e8820e
 *    paper units            "named_pu.pf"   0x8e88216
 *
 *  The primary and the secondary share "named_cs.pf": a name saved from one
 *  can be recalled into the other.
 *
 *  Invariants:
 *   1. A name is an element name of 1..39 characters, never part of a path;
 *      a longer one is refused, never cut (QOR_E_NAME_LENGTH).
 *   2. A save commits only a whole section: any failure (of the writer, of
 *      an add, of the commit) leaves the file as it was, the old element of
 *      that name included; the library's commit is a new file renamed over
 *      the old one, so a killed save leaves the old or the new file whole.
 *      Saving under a name that exists replaces that element alone.
 *   3. A recall reads into copies and completes and computes on them: the
 *      datum transformation's model data, the design units, the constants,
 *      the element. The live records take the copies over only when every
 *      step succeeded; a failure leaves them as they were. What a recall
 *      wrote to the host's unit settings or the design file before a later
 *      step failed is put back.
 *   4. Every path that opened the file closes it (without commit for a
 *      recall) before the operation returns.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "model/cs_rec.h"
#include "model/dt_rec.h"
#include "qor/status_named.h"
#include "qor/status_services.h"

enum class qor_named_kind : std::uint8_t { cs, dt, wu, pu };

struct qor_named_file {
  const char* file;          // file name in the catalogue folder
  qor_status description;    // text code of each element's description
  qor_status open_failure;   // the library refused to open the file
  qor_status close_failure;  // the library refused to close it
};
const qor_named_file& QORnamed_file(qor_named_kind kind);

// Longest name of a named definition.
inline constexpr std::size_t QOR_NAMED_NAME_MAX = 39;

// QOR_S_SUCCESS for a name of 1..QOR_NAMED_NAME_MAX characters, else
// QOR_E_NAME_LENGTH.
void QORcheck_named_name(const char* name, qor_status* status);

// The kind's file: the catalogue folder (QORget_pf_dir) and its name, into
// path (QOR_PATH_MAX bytes). QOR_E_NO_QORDIR, QOR_E_QORDIR_TOO_LONG.
void QORnamed_file_path(qor_named_kind kind, char* path, qor_status* status);

/*  What a save or recall ended with:
 *    status  QOR_S_SUCCESS (or the notice of the last step), or the first
 *            failure: the name, the folder, the open (the kind's open
 *            failure), the create (QOR_E_CREATE_ELEM), the writer or reader
 *            and the steps that apply the definition
 *    close   QOR_S_SUCCESS, or the close's failure: QOR_E_COMMIT_REFUSED
 *            when the library refused the commit (PF_E_COMMIT), else the
 *            kind's close failure
 *  A save has succeeded only when both are odd.
 */
struct qor_named_result {
  qor_status status = QOR_S_SUCCESS;
  qor_status close = QOR_S_SUCCESS;
};

// The section writer of a save: appends the definition's keys to the element.
using qor_named_writer = std::function<void(const char* elem, qor_status* status)>;

// Opens the kind's file, replaces the element `name` by a new one written by
// writer, and commits only when the writer answered success.
void QORsave_named(qor_named_kind kind, const char* name, const qor_named_writer& writer,
                   qor_named_result* result);

// The saves of the kinds: a coordinate system (the live primary or
// secondary), the live datum transformation, the working and paper units of
// the active design file and the live primary. QOR_E_NO_LIVE_DEFINITION when
// a record they need is not mapped.
void QORsave_named_cs(const char* name, const cs_rec* cs, qor_named_result* result);
void QORsave_named_dt(const char* name, qor_named_result* result);
void QORsave_named_wu(const char* name, qor_named_result* result);
void QORsave_named_pu(const char* name, qor_named_result* result);

/*  The recalls (invariant 3).
 *  Primary: the section into a copy of the primary; the design units of the
 *    active design file; unless the design mapping is frozen (a fitted plane
 *    transformation), the working units rebuilt when the type turned
 *    geographic or ceased to be, and the constants; the datum
 *    transformation's head; the element.
 *  Secondary: the section into a copy of the secondary, its constants, the
 *    primary's element first when it is still an old 254-word element, then
 *    the secondary's element.
 *  Datum transformation: the section into a copy, its model data completed
 *    (QORload_dt_model), the head into a copy of the primary, the primary's
 *    element.
 *  Working units: the section into a working-unit record and a copy of the
 *    primary; the host's unit settings, "file design", then the units into
 *    the primary, its constants and its element.
 *  Paper units: the section into a paper-unit record; the host's unit
 *    settings, "file design", then the units into the primary, its
 *    constants and its element.
 */
void QORrecall_named_primary(const char* name, qor_named_result* result);
void QORrecall_named_secondary(const char* name, qor_named_result* result);
void QORrecall_named_dt(const char* name, qor_named_result* result);
void QORrecall_named_wu(const char* name, qor_named_result* result);
void QORrecall_named_pu(const char* name, qor_named_result* result);
