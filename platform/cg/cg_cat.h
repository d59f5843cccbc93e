/*  Coordinate-geometry library: catalogue lookups.
 *
 *  Catalogues are parameter files (platform/pf/pf_doc.h) of one table each,
 *  read whole at every call through the parameter-file reader without
 *  touching the parameter-file library's current file:
 *    "system.pf"    table system:   cs_num i32, cs_name text, class_name text, lists i32
 *    "dt.pf"        table dt:       dt_num i32, dt_name text, class_name text, lists i32
 *    "vertdatm.pf"  table vertical_datum: vd_num i32, vd_name text
 *    "undulatn.pf"  table undulation:     undl_num i32, undl_name text, class_name text
 *    "mre.pf"       table mre:      mre_num i32, mre_name text
 *    "cpx.pf"       table cpx:      cpx_num i32, cpx_name text
 *    "spcs.pf"      tables spcs27 (edition 0) and spcs83 (edition 1):
 *                   zone i16, zone_name text, kind i16, lon0 lat0 stp1 stp2
 *                   k0 false_east false_north azimuth f64 (CGspcs_zone_prm)
 *    "satell.pf"    table satellite: sat_num i16, sat_name text, and the orbit
 *                   columns (lookups declared in cg_proj_special.h)
 *  Further columns are allowed. Names and classes hold at most 40 characters
 *  (zone names 41): every name out-buffer must hold CG_CAT_NAME_SIZE bytes,
 *  and a catalogue whose columns are wider is refused as damaged, so no
 *  catalogue can overrun a caller's buffer. Lookups compare exactly
 *  (case-sensitive); the first row that matches answers. Lists are in
 *  catalogue order, CG_CAT_NAME_SIZE bytes per name (NUL-padded), and take the
 *  room of the caller's buffer in entries.
 *
 *  Every routine ends with the status, and leaves its outputs untouched on
 *  failure except: a list with more entries than its room fills the room
 *  (CG_E_CAT_NO_ROOM), and an unknown class gives number -1. Statuses:
 *    CG_S_SUCCESS             found
 *    CG_E_CAT_NO_NUMBER       system.pf has no such number (0xfcf80d2)
 *    CG_E_CAT_NO_ENTRY        no such number, name or class (0xfcf80aa)
 *    CG_E_CAT_MISSING         the catalogue file is missing or unreadable
 *    CG_E_CAT_DAMAGED         it does not parse, or lacks its table or columns
 *    CG_E_CAT_NO_ROOM         a list has more entries than the room given
 *    CG_E_BAD_ARGUMENT        a null pointer, a room below 0, an edition not 0 or 1
 *    CG_E_NO_MEMORY
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cg/cg_common.h"

inline constexpr std::size_t CG_CAT_NAME_SIZE = 41;  // a name or class and its NUL
inline constexpr std::size_t CG_ZONE_NAME_SIZE = 42; // a zone name and its NUL
inline constexpr std::size_t CG_ZONE_ROW_SIZE = 44;  // CGspcs_get_all: i16 zone, name at 2

// The "no such" answers keep the values the program tests.
inline constexpr qor_status CG_E_CAT_NO_NUMBER = 0xfcf80d2u;
inline constexpr qor_status CG_E_CAT_NO_ENTRY = 0xfcf80aau;
inline constexpr qor_status CG_E_CAT_MISSING = qor_make_code(QOR_FAC_CG, 448, 2);
inline constexpr qor_status CG_E_CAT_DAMAGED = qor_make_code(QOR_FAC_CG, 449, 2);
inline constexpr qor_status CG_E_CAT_NO_ROOM = qor_make_code(QOR_FAC_CG, 450, 2);

extern "C" {

// "system.pf": coordinate-system names and classes by cs_type. A class
// unknown to CGclass_to_num gives number -1 (and CG_E_CAT_NO_ENTRY).
void CGcs_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGnum_to_cs(const char* path, std::int16_t num, char* name, qor_status* status);
void CGnum_to_class(const char* path, std::int16_t num, char* class_name, qor_status* status);
void CGclass_to_num(const char* path, const char* class_name, std::int16_t* num,
                    qor_status* status);
void CGclass_to_cs(const char* path, const char* class_name, char* name, qor_status* status);
// The names of the list `list` (a bit of the lists column; 2 = the list of
// the coordinate-system form) and their count.
void CGget_cs_names(const char* path, std::int32_t list, char* names, std::int32_t room,
                    qor_status* status);
void CGget_cs_cnt(const char* path, std::int32_t list, std::int32_t* count, qor_status* status);

// "dt.pf": datum-transformation models by model number. A class unknown to
// CGdt_cls_t_num gives number -1 (and CG_E_CAT_NO_ENTRY).
void CGnum_to_dt(const char* path, std::int16_t num, char* name, qor_status* status);
void CGdt_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGdt_num_t_cls(const char* path, std::int16_t num, char* class_name, qor_status* status);
void CGdt_cls_t_num(const char* path, const char* class_name, std::int16_t* num,
                    qor_status* status);
void CGclass_to_dt(const char* path, const char* class_name, char* name, qor_status* status);
void CGget_dt_names(const char* path, std::int32_t list, char* names, std::int32_t room,
                    qor_status* status);
void CGget_dt_cnt(const char* path, std::int32_t list, std::int32_t* count, qor_status* status);

// "vertdatm.pf": vertical datums.
void CGnum_to_vd(const char* path, std::int16_t num, char* name, qor_status* status);
void CGvd_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGget_vd_names(const char* path, char* names, std::int32_t room, qor_status* status);
void CGget_vd_cnt(const char* path, std::int32_t* count, qor_status* status);

// "undulatn.pf": geoid undulation models. CGundl_to_parm gives the model
// name and number of a class.
void CGnum_to_undl(const char* path, std::int16_t num, char* name, qor_status* status);
void CGundl_to_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGundl_to_clas(const char* path, const char* name, char* class_name, qor_status* status);
void CGundl_to_parm(const char* path, const char* class_name, char* name, std::int16_t* num,
                    qor_status* status);
void CGget_undl_nam(const char* path, char* names, std::int32_t room, qor_status* status);
void CGget_undl_cnt(const char* path, std::int32_t* count, qor_status* status);

// "mre.pf" and "cpx.pf": the models of the multiple-regression and the
// complex-polynomial datum transformations by model number.
void CGmre_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGmre_nam(const char* path, std::int16_t num, char* name, qor_status* status);
void CGmre_names(const char* path, char* names, std::int32_t room, qor_status* status);
void CGmre_cnt(const char* path, std::int32_t* count, qor_status* status);
void CGcpx_num(const char* path, const char* name, std::int16_t* num, qor_status* status);
void CGcpx_nam(const char* path, std::int16_t num, char* name, qor_status* status);
void CGcpx_names(const char* path, char* names, std::int32_t room, qor_status* status);
void CGcpx_cnt(const char* path, std::int32_t* count, qor_status* status);

// "spcs.pf": state plane zone names and numbers; edition 0 = 1927, 1 = 1983.
// Zone names hold at most 41 characters (CG_ZONE_NAME_SIZE); the rows of
// CGspcs_get_all are CG_ZONE_ROW_SIZE bytes: the zone as i16, the name at 2.
void CGsp_num_t_nam(const char* path, std::int16_t edition, std::int16_t zone, char* name,
                    qor_status* status);
void CGsp_nam_t_num(const char* path, std::int16_t edition, const char* name,
                    std::int16_t* zone, qor_status* status);
void CGspcs_cnt(const char* path, std::int16_t edition, std::int32_t* count, qor_status* status);
void CGspcs_get_all(const char* path, std::int16_t edition, void* rows, std::int32_t room,
                    qor_status* status);

// One zone's parameters as the catalogue holds them: degrees and metres;
// kind 0 transverse Mercator, 1 Lambert conformal conic, 2 oblique Mercator
// (lon0, lat0 its centre, azimuth that of the initial line). A row whose
// parameters are not finite, whose kind is not 0..2 or whose k0 is not
// above 0 makes the catalogue damaged. The zone tables of cg_zone.h read
// through this.
struct cg_spcs_prm {
  std::int16_t kind;
  double lon0, lat0, stp1, stp2, k0, false_east, false_north, azimuth;
};
void CGspcs_zone_prm(const char* path, std::int16_t edition, std::int16_t zone,
                     cg_spcs_prm* prm, qor_status* status);

}  // extern "C"
