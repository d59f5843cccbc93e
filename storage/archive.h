/*  Archive files: every definition of the active design file in one
 *  parameter file, at a path the user chose.
 *
 *  Elements, in the order written (name, description, section, when):
 *    "header"             "TULM archive header information"      the header
 *                         keys: source_platform "TULM", platform_version,
 *                         store_date_time (no class name; never read back)
 *    "primary"            "primary coordinate system information"
 *                         coordinate-system section of the live primary
 *    "working_units"      "working units transformation information"
 *    "paper_units"        "paper units transformation information"
 *                         only when the primary is neither geocentric nor
 *                         geographic
 *    "secondary"          "secondary coordinate system information"
 *    "prim_to_sec_dt"     "primary to secondary datum trans information"
 *                         only when the datum transformation has a model
 *    "magnetic_field_mdl" "magnetic field model information"
 *                         only when the primary has a magnetic model
 *  Writing into an existing file replaces these seven elements and keeps
 *  every other.
 *
 *  Invariants:
 *   1. The path is used as typed (at most 259 characters; relative to the
 *      current folder); nothing else is written. A path that names the
 *      active design file itself is refused before anything is opened.
 *   2. The writer commits only when every element was written whole; any
 *      failure, or a kill, leaves the file as it was.
 *   3. The reader works on copies of the live records and computes every
 *      value first; it changes the host's unit settings, the design file's
 *      header and the coordinate-system elements only after that, and the
 *      live records take the copies over only when all of it succeeded. When
 *      a write fails, what was written before it is put back.
 *   4. Reading never changes the file.
 */
#pragma once

#include <cstddef>

#include "qor/status_named.h"
#include "qor/status_services.h"

// Longest archive path.
inline constexpr std::size_t QOR_ARCHIVE_PATH_MAX = 259;

// The element names and descriptions of an archive, in the order written.
inline constexpr const char* QOR_ARCHIVE_ELEMENTS[7][2] = {
    {"header", "TULM archive header information"},
    {"primary", "primary coordinate system information"},
    {"working_units", "working units transformation information"},
    {"paper_units", "paper units transformation information"},
    {"secondary", "secondary coordinate system information"},
    {"prim_to_sec_dt", "primary to secondary datum trans information"},
    {"magnetic_field_mdl", "magnetic field model information"},
};

/*  Writes every live definition into the archive at path. Statuses:
 *    QOR_S_SUCCESS
 *    QOR_E_ARCHIVE_PATH_LONG, QOR_E_NAME_LENGTH (empty)  the path
 *    QOR_E_ARCHIVE_IS_DESIGN  the path names the active design file
 *    QOR_E_ARCHIVE_OPEN       the library refused to open the file or to
 *                             tell its access
 *    QOR_E_ARCHIVE_READ_ONLY  the file may not be written
 *    QOR_E_CREATE_ELEM        an element could not be created
 *    a section writer's failure
 *    QOR_E_COMMIT_REFUSED     the commit was refused
 *    QOR_E_ARCHIVE_CLOSE      the close failed (after a success only: the
 *                             first failure is kept)
 *    QOR_E_NO_LIVE_DEFINITION a live record is not mapped
 */
void QORwrite_archive(const char* path, qor_status* status);

/*  Reads the archive at path and makes it the live set of definitions of
 *  the active design file: the primary with its working units, magnetic
 *  model and (unless it is geocentric or geographic) paper units; the
 *  secondary and the datum transformation when the archive holds them (an
 *  element that cannot be read leaves the live one as it is). Statuses: the
 *  path's as above, QOR_E_ARCHIVE_OPEN, the first failure of a reader, of
 *  the completion of the datum transformation's model, of the units, the
 *  constants or the elements; QOR_E_ARCHIVE_CLOSE when only the close
 *  failed. On any failure the live records are as they were.
 */
void QORread_archive(const char* path, qor_status* status);
