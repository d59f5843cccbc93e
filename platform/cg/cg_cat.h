/*  Coordinate-geometry library: catalogue lookups.
 *
 *  Catalogues are parameter files (platform/pf/pf_doc.h) of one table each,
 *  read whole at every call through the parameter-file reader without
 *  touching the parameter-file library's current file:
 *    "system.pf"    table system:   cs_num i32, cs_name text, class_name text, lists i32
 *    "dt.pf"        table dt:       dt_num i32, dt_name text, class_name text, lists i32
 *    "vertdatm.pf"  table vertical_datum: vd_num i32, vd_name text
 *    "undulatn.pf"  table undulation:     undl_num i32, undl_name text, class_name text
 *    "mre.pf"       table mre:      mre_num i32, mre_name text; for
 *                   CGmre_mdl_info also lat_m lon_m k f64, max_power i16,
 *                   lat_set lon_set h_set text (at most 20 characters),
 *                   n_lat n_lon n_h i32; table mre_coef: set text, i j i16,
 *                   coef f64 (one term a row, a set's rows in term order)
 *    "cpx.pf"       table cpx:      cpx_num i32, cpx_name text; for
 *                   CGcpx_mdl_info also n_terms i32, x0 y0 sx sy f64,
 *                   coef_set text; table cpx_coef: set text, k i16, re im f64
 *                   (the rows of a set give the terms k = 0, 1, ... in order)
 *    "mag_mdl.pf"   table mag_model: mm_num i32, mm_name text; table
 *                   mag_epoch: mm_num i32, epoch f64 (decimal year), degree
 *                   i32, epoch_name text (at most 32 characters); a model's
 *                   epochs in ascending order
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
// A model's coefficient set does not fit its buffer, or holds other rows than
// its catalogue entry announces (count, order, powers, finite values).
inline constexpr qor_status CG_E_CAT_COEF = qor_make_code(QOR_FAC_CG, 0x620, 2);

// ---- catalogue models of the datum transformations and the magnetic field ----

inline constexpr std::size_t CG_COEF_SET_SIZE = 21;    // a coefficient-set name and its NUL
inline constexpr std::size_t CG_EPOCH_NAME_SIZE = 33;  // an epoch name and its NUL
inline constexpr std::size_t CG_COEF_BUF_BYTES = 640;  // one coefficient buffer of dt_rec
inline constexpr std::int32_t CG_MRE_BUF_TERMS = 26;   // (i, j, c) triples in a buffer
inline constexpr std::int32_t CG_CPX_BUF_TERMS = 40;   // (re, im) pairs in a buffer

/*  Information record of a multiple-regression model (CGmre_mdl_info), 144
 *  bytes; the program copies its bytes 48..73 into dt_rec and hands the set
 *  names at 74, 95, 116 to CGmre_coef_buf:
 *     0 i16 number      2 char[41] name
 *    48 f64 lat_m, 56 f64 lon_m (radians; the catalogue holds degrees)
 *    64 f64 K (per radian; the catalogue holds it per degree)
 *    72 i16 max_power  74, 95, 116 char[21] latitude, longitude, height sets
 */
struct cg_mre_info {
  std::int16_t number;
  char name[CG_CAT_NAME_SIZE];
  unsigned char pad_43[5];
  double lat_m, lon_m, k;
  std::int16_t max_power;
  char set[3][CG_COEF_SET_SIZE];
  unsigned char pad_137[7];
};
static_assert(sizeof(cg_mre_info) == 144);
static_assert(offsetof(cg_mre_info, lat_m) == 48 && offsetof(cg_mre_info, lon_m) == 56 &&
              offsetof(cg_mre_info, k) == 64 && offsetof(cg_mre_info, max_power) == 72);
static_assert(offsetof(cg_mre_info, set) == 74 && offsetof(cg_mre_info, set) + 21 == 95 &&
              offsetof(cg_mre_info, set) + 42 == 116);

/*  Information record of a complex-polynomial model (CGcpx_mdl_info), 112
 *  bytes:
 *     0 i16 number      2 char[41] name
 *    48 i32 terms      56 f64 x0, 64 y0, 72 sx, 80 sy
 *    88 char[21] the coefficient set (the argument of CGcpx_coef_buf)
 */
struct cg_cpx_info {
  std::int16_t number;
  char name[CG_CAT_NAME_SIZE];
  unsigned char pad_43[5];
  std::int32_t terms;
  unsigned char pad_52[4];
  double x0, y0, sx, sy;
  char set[CG_COEF_SET_SIZE];
  unsigned char pad_109[3];
};
static_assert(sizeof(cg_cpx_info) == 112);
static_assert(offsetof(cg_cpx_info, terms) == 48 && offsetof(cg_cpx_info, x0) == 56 &&
              offsetof(cg_cpx_info, y0) == 64 && offsetof(cg_cpx_info, sx) == 72 &&
              offsetof(cg_cpx_info, sy) == 80 && offsetof(cg_cpx_info, set) == 88);

// Information record of a magnetic model (CGmagmdl_info, CGepoch_info).
struct cg_magmdl_info {
  std::int16_t number;
  char name[CG_CAT_NAME_SIZE];
  std::int32_t epochs;  // entries of the model in "mag_mdl.pf"
};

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

// A model's information and its coefficient counts (terms of the latitude,
// longitude and height sets); the counts are as the catalogue gives them, the
// caller checks them against its buffers.
void CGmre_mdl_info(const char* path, std::int16_t num, cg_mre_info* info, std::int32_t* n_lat,
                    std::int32_t* n_lon, std::int32_t* n_h, qor_status* status);
// The three sets into buffers of CG_COEF_BUF_BYTES: n terms as (i, j, c)
// doubles each, the rest of each buffer zero. A count outside
// 0..CG_MRE_BUF_TERMS, or a set that is not exactly n rows with powers in
// 0..9 and finite coefficients: CG_E_CAT_COEF, and no buffer is written.
void CGmre_coef_buf(const char* path, const char* lat_set, const char* lon_set,
                    const char* h_set, std::int32_t n_lat, std::int32_t n_lon, std::int32_t n_h,
                    double* lat_buf, double* lon_buf, double* h_buf, qor_status* status);
void CGcpx_mdl_info(const char* path, std::int16_t num, cg_cpx_info* info, std::int32_t* terms,
                    qor_status* status);
// The set's n terms as (re, im) doubles into a buffer of CG_COEF_BUF_BYTES,
// the rest zero; n outside 1..CG_CPX_BUF_TERMS or rows other than the terms
// k = 0..n-1 with finite values: CG_E_CAT_COEF, nothing written.
void CGcpx_coef_buf(const char* path, const char* set, std::int32_t n, double* buf,
                    qor_status* status);

// "mag_mdl.pf": a magnetic model by name (by_name non-zero) or by the number
// in *num; fills *num, the information record and the count of its epochs.
void CGmagmdl_info(const char* path, const char* name, std::int16_t* num, std::int16_t by_name,
                   cg_magmdl_info* info, std::int32_t* n, qor_status* status);
// The model's n epochs (n must be its count): epoch (decimal year,
// ascending), degree, and the names, CG_EPOCH_NAME_SIZE bytes each.
void CGepoch_info(const char* path, const cg_magmdl_info* info, std::int32_t n, double* epochs,
                  std::int32_t* degrees, char* names, qor_status* status);
void CGmm_num_t_nam(const char* path, std::int16_t num, char* name, qor_status* status);
void CGmm_nam_t_num(const char* path, const char* name, std::int16_t* num, qor_status* status);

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
