/*  The active-file record: the path of the design file the live records
 *  were loaded from, a zero-terminated text of at most 259 characters in
 *  a record of 260 bytes (the shared record "-active_file").
 *
 *  QORactive_file holds the address of that record's view, or null before
 *  the mapping and after the release; the load of the definitions sets it.
 *  Other processes may write the record at any time, so readers copy it
 *  with QORget_active_file, which refuses a text not terminated inside it.
 */
#pragma once

#include <cstddef>

#include "qor/status_dgn.h"

inline constexpr std::size_t QOR_ACTIVE_FILE_SIZE = 260;

extern char* QORactive_file;

// Copies the active file's path into path (QOR_ACTIVE_FILE_SIZE bytes).
// QOR_E_NO_ACTIVE_FILE when the record is null, empty or not terminated;
// path is then "".
void QORget_active_file(char* path, qor_status* status);
