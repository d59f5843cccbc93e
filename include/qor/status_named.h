/*  Status codes of the named definitions and the archive files (facility
 *  0x884), and the texts of their commands (facility 0x8e8). Texts in
 *  qordir/cfg/qormsg.msg and qordir/cfg/qorrc.msg.
 */
#pragma once

#include "qor/status.h"

// ---- given codes ------------------------------------------------------------------
// The parameter-file library refused to open the named-definition file of
// the kind: coordinate systems, datum transformations, working units, paper
// units.
inline constexpr qor_status QOR_E_NAMED_CS_OPEN = 0x8848352u;
inline constexpr qor_status QOR_E_NAMED_DT_OPEN = 0x884838au;
inline constexpr qor_status QOR_E_NAMED_WU_OPEN = 0x88483aau;
inline constexpr qor_status QOR_E_NAMED_PU_OPEN = 0x88483bau;
// The library refused to close the kind's file.
inline constexpr qor_status QOR_E_NAMED_CS_CLOSE = 0x8848362u;
inline constexpr qor_status QOR_E_NAMED_DT_CLOSE = 0x8848392u;
inline constexpr qor_status QOR_E_NAMED_WU_CLOSE = 0x88483b2u;
inline constexpr qor_status QOR_E_NAMED_PU_CLOSE = 0x88483c2u;
// The library refused to create an element (named definition or archive).
inline constexpr qor_status QOR_E_CREATE_ELEM = 0x884835au;
// The commit was refused (the library answered 0x96080ea): the file on disk
// is as it was.
inline constexpr qor_status QOR_E_COMMIT_REFUSED = 0x884836au;
// The archive file could not be opened, or the library could not tell
// whether it may be written (the code the load gives a design file that
// cannot be opened, QOR_E_DGN_OPEN).
inline constexpr qor_status QOR_E_ARCHIVE_OPEN = 0x884813au;
// The archive file may not be written.
inline constexpr qor_status QOR_E_ARCHIVE_READ_ONLY = 0x8848212u;
// The library refused to close the archive file.
inline constexpr qor_status QOR_E_ARCHIVE_CLOSE = 0x8848402u;

// ---- the program's own ---------------------------------------------------------------
// A name of a named definition is empty or longer than 39 characters: it is
// refused, never cut (two names cut to one would overwrite each other).
inline constexpr qor_status QOR_E_NAME_LENGTH = qor_make_code(QOR_FAC_PROGRAM, 0x6e0, 2);
// An archive path is longer than 259 characters.
inline constexpr qor_status QOR_E_ARCHIVE_PATH_LONG = qor_make_code(QOR_FAC_PROGRAM, 0x6e1, 2);
// The archive path names the design file itself: nothing is read or written.
inline constexpr qor_status QOR_E_ARCHIVE_IS_DESIGN = qor_make_code(QOR_FAC_PROGRAM, 0x6e2, 2);
// A recall or an archive read failed after it had changed the host's unit
// settings or the design file, and putting them back failed too: the design
// file may hold part of the new definitions.
inline constexpr qor_status QOR_E_NOT_PUT_BACK = qor_make_code(QOR_FAC_PROGRAM, 0x6e3, 2);

static_assert(QOR_E_NAME_LENGTH == 0x884b702u);
static_assert(QOR_E_ARCHIVE_PATH_LONG == 0x884b70au);
static_assert(QOR_E_ARCHIVE_IS_DESIGN == 0x884b712u);
static_assert(QOR_E_NOT_PUT_BACK == 0x884b71au);

// ---- titles, prompts and element descriptions (facility 0x8e8) -----------------------
// Descriptions of the elements of the named-definition files.
inline constexpr qor_status QOR_T_DESC_CS = 0x8e881feu;
inline constexpr qor_status QOR_T_DESC_DT = 0x8e88206u;
inline constexpr qor_status QOR_T_DESC_WU = 0x8e8820eu;
inline constexpr qor_status QOR_T_DESC_PU = 0x8e88216u;
// Command titles (field 3).
inline constexpr qor_status QOR_T_SAVE_PRIMARY = 0x8e88126u;
inline constexpr qor_status QOR_T_SAVE_SECONDARY = 0x8e8812eu;
inline constexpr qor_status QOR_T_SAVE_DT = 0x8e88146u;
inline constexpr qor_status QOR_T_SAVE_WU = 0x8e8815eu;
inline constexpr qor_status QOR_T_SAVE_PU = 0x8e88176u;
inline constexpr qor_status QOR_T_SAVE_ARCHIVE = 0x8e88196u;
inline constexpr qor_status QOR_T_RECALL_PRIMARY = 0x8e88136u;
inline constexpr qor_status QOR_T_RECALL_SECONDARY = 0x8e8813eu;
inline constexpr qor_status QOR_T_RECALL_DT = 0x8e8814eu;
inline constexpr qor_status QOR_T_RECALL_WU = 0x8e88166u;
inline constexpr qor_status QOR_T_RECALL_PU = 0x8e8817eu;
inline constexpr qor_status QOR_T_RECALL_ARCHIVE = 0x8e8819eu;
// Name prompts (field 4).
inline constexpr qor_status QOR_T_PROMPT_CS_NAME = 0x8e8811eu;
inline constexpr qor_status QOR_T_PROMPT_DT_NAME = 0x8e88156u;
inline constexpr qor_status QOR_T_PROMPT_WU_NAME = 0x8e8816eu;
inline constexpr qor_status QOR_T_PROMPT_PU_NAME = 0x8e88186u;
inline constexpr qor_status QOR_T_PROMPT_ARCHIVE = 0x8e8823du;
