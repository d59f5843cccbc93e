// Working and paper units: the records built from the fixtures, their
// sections, the settings and header values, the apply and store operations
// and the geographic rebuild, on copies of the fixtures opened by the fake
// host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "model/catalogues.h"
#include "model/cs_types.h"
#include "model/dt_rec.h"
#include "model/param_pattern.h"
#include "model/fmt_unit.h"
#include "model/live_records.h"
#include "model/projection_select.h"
#include "model/tests/test_units.h"
#include "model/uom.h"
#include "platform/host/design_io.h"
#include "platform/host/fake_host.h"
#include "platform/pf/pf_io.h"
#include "storage/active_file.h"
#include "storage/cs_elem.h"
#include "storage/dgn_header.h"
#include "storage/elem_scan.h"
#include "storage/pf_section.h"
#include "storage/tests/dgn_fixtures.h"
#include "storage/tests/section_test_helpers.h"
#include "storage/tests/storage_fixture.h"
#include "storage/units.h"
#include "storage/units_dgn.h"

namespace {

namespace fs = std::filesystem;
// Drives the unit records through building, section files, host settings, the design file's header
// and the live primary, with a scratch copy of a fixture opened by the fake host. The Units
// fixture points the live-record globals at its own members, and open() must run before a test
// builds a record, since the init calls read the active file and the primary. Expected values are
// worked out by hand from the header's two counts, sub-units per master unit and UORs per
// sub-unit. Failure tests take snapshots of settings, header and primary first and compare them
// byte for byte afterwards.
constexpr double kDeg = 0.017453292519943295;

// Reads a 32-bit header count stored with its high 16-bit half first and each half low byte first.
// The bytes 01 00 a0 86 are the halves 0x0001 and 0x86a0, so 0x186a0 or 100000.
std::uint32_t me32(const std::vector<unsigned char>& b, std::size_t off) {
  return (static_cast<std::uint32_t>(b[off] | (b[off + 1] << 8)) << 16) |
         static_cast<std::uint32_t>(b[off + 2] | (b[off + 3] << 8));
}

// A copy of a fixture opened by the fake host, the live primary of its
// design (a transverse Mercator, or cs_type) and the active-file record.
class Units : public pf_file_test {
 protected:
  // Keeps the three global pointers to put back later. QORprimary is only saved here; open() sets
  // it, so a test that builds a record has to open a design first.
  void SetUp() override {
    pf_file_test::SetUp();
    fake_host_reset();
    saved_active_ = QORactive_file;
    saved_primary_ = QORprimary;
    saved_dt_ = QORp_to_s_dt;
    std::memset(active_, 0, sizeof active_);
    QORactive_file = active_;
    dt_ = dt_rec{};
    QORp_to_s_dt = &dt_;
  }
  // The globals point at members of this object, so they must be put back before it dies. The
  // design I/O reset also undoes a failing rename or pread that a test left installed after an
  // early return.
  void TearDown() override {
    QORactive_file = saved_active_;
    QORprimary = saved_primary_;
    QORp_to_s_dt = saved_dt_;
    qorhost::design_io_reset();
    fake_host_reset();
    pf_file_test::TearDown();
  }
  // Opens a copy of the fixture (optionally with its header bytes patched)
  // and makes the primary a system of cs_type in it.
  void open(const char* fixture, std::int16_t cs_type = 6,
            const std::vector<std::pair<std::size_t, std::vector<unsigned char>>>& patch = {}) {
    dgn_ = dir_ + "/" + fixture;
    // Overwriting lets one test open the same fixture again and start from its original bytes.
    fs::copy_file(dgn_fixture(fixture), dgn_, fs::copy_options::overwrite_existing);
    if (!patch.empty()) {
      std::vector<unsigned char> b = read_bytes(dgn_);
      // Each patch is a file offset and the bytes to put there, and must lie inside the file. It
      // is applied before the host opens the copy, so host and header agree.
      for (const auto& [off, bytes] : patch) std::memcpy(b.data() + off, bytes.data(), bytes.size());
      write_whole_file(dgn_, std::string(b.begin(), b.end()));
    }
    ASSERT_TRUE(fake_host_open_design(dgn_));
    // The active-file record takes the host's own name of the design. Apply and store compare the
    // two, and tests that change active_ later get QOR_E_NOT_LOADED_FROM.
    const auto name = fake_host_setting("DGNNAM");
    std::memcpy(active_, name->data(), name->size());
    primary_ = cs_rec{};
    QORprimary = &primary_;
    std::int32_t sub = 0, uor = 0;
    char label[DGN_LABEL_SIZE];
    std::int16_t code = 0;
    qor_status st = 0;
    QORget_dgn_units(dgn_.c_str(), &sub, &uor, label, &code, &primary_.dgn_hdr_info, &st);
    const cs_fmt_rec f = [] {
      cs_fmt_rec x{};
      slot_unit(x, FMT_SLOT_GEO, "deg");
      slot_unit(x, FMT_SLOT_PROJ, "m");
      slot_unit(x, FMT_SLOT_HGT, "m");
      slot_unit(x, FMT_SLOT_DIS, "m");
      slot_unit(x, FMT_SLOT_ANG, "deg");
      return x;
    }();
    primary_.fmt = f;
    char t[8];
    std::snprintf(t, sizeof t, "%d", cs_type);
    ASSERT_TRUE(qor_ok(key(QORkey_in_projection, t, &primary_)));
    ASSERT_TRUE(qor_ok(key(QORkey_in_ellipsoid, "10", &primary_)));
    primary_.map_scale = 1.0;
    primary_.dgn_unit_code = code;
    primary_.sub_per_master = sub;
    primary_.uor_per_sub = uor;
    primary_.dgn_z_unit_code = 1;
    primary_.dgn_hgt_ortho = 1;
    // The unit's size in metres, or in radians for code 0, the degree. With 1000 sub-units of 10
    // UORs a metre gives 10000; 60 minutes of 60000 UORs give 3600000 / kDeg per radian.
    double f_unit = kDeg;
    if (code != 0) QORfind_lin_unit(UOM_BY_INDEX, &code, nullptr, &f_unit, &st);
    primary_.uor_per_m = static_cast<double>(sub) * uor / f_unit;
    primary_.uor_per_m_z = primary_.uor_per_m;
    // Heights are in metres even in a geographic system, so the count per radian cannot serve for
    // Z.
    if (code == 0) primary_.uor_per_m_z = 1000.0;
    // Comes last because the constants are derived from the projection, ellipsoid, scale and units
    // set above.
    QORcalc_cs_constants(&primary_, QOR_CONST_PRIMARY, &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  }
  // An absent setting gives an empty vector, so a comparison fails cleanly instead of reading
  // through an empty optional.
  std::vector<unsigned char> setting(const char* name) {
    const auto v = fake_host_setting(name);
    return v ? *v : std::vector<unsigned char>{};
  }
  // Read from disk at every call and cut to the header block, so it shows what was really written
  // and ignores the elements after it.
  std::vector<unsigned char> header() {
    std::vector<unsigned char> b = read_bytes(dgn_);
    b.resize(DGN_HEADER_BLOCK_SIZE);
    return b;
  }
  // A snapshot of the settings a units store can touch, for comparing before and after a refused
  // call. A setting that appears or vanishes also makes a difference, as an absent one is empty.
  std::vector<std::vector<unsigned char>> all_settings() {
    std::vector<std::vector<unsigned char>> v;
    for (const char* n : {"MU.CHR", "SU.CHR", "MU.DF", "EU.MU", "EU.UOR", "GOXUOR", "GOYUOR", "GOZUOR"})
      v.push_back(setting(n));
    return v;
  }
  wu_rec init_wu() {
    wu_rec wu{};
    qor_status st = 0;
    QORinit_wu_rec(&wu, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    return wu;
  }
  pu_rec init_pu() {
    pu_rec pu{};
    qor_status st = 0;
    QORinit_pu_rec(&pu, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    return pu;
  }
  // Like save_section, but for writers that take no record and build their own from the live
  // primary and the active design. The old element is deleted first so that a rewrite replaces it,
  // and the file is committed only when the writer succeeds; otherwise its former contents stay.
  qor_status write_section(void (*writer)(const char*, qor_status*)) {
    TAB7K3_PF_open(path_.c_str());
    TAB7K3_PF_delete_list(kElem);
    TAB7K3_PF_create_elem(kElem, "section", PF_ELEM_PARAMS);
    qor_status st = 0;
    writer(kElem, &st);
    EXPECT_EQ(TAB7K3_PF_close(qor_ok(st) ? 1 : 0), PF_S_SUCCESS);
    return st;
  }
  // Both arguments are read and written: values from the section go over what the caller put
  // there, and a refusal must leave them as they were. The file is closed without commit.
  qor_status read_wu(wu_rec* wu, cs_rec* cs) {
    EXPECT_TRUE(qor_ok(TAB7K3_PF_open(path_.c_str())));
    qor_status st = 0;
    QORread_wu_section(kElem, wu, cs, &st);
    TAB7K3_PF_close(0);
    return st;
  }
  qor_status read_pu(pu_rec* pu) {
    EXPECT_TRUE(qor_ok(TAB7K3_PF_open(path_.c_str())));
    qor_status st = 0;
    QORread_pu_section(kElem, pu, &st);
    TAB7K3_PF_close(0);
    return st;
  }

  shipped_units units_;
  std::string dgn_;
  cs_rec primary_{};
  dt_rec dt_{};
  char active_[QOR_ACTIVE_FILE_SIZE];
  char* saved_active_ = nullptr;
  cs_rec* saved_primary_ = nullptr;
  dt_rec* saved_dt_ = nullptr;
};

// ---- the records ------------------------------------------------------------------------

TEST_F(Units, RecordsFromTheFixtures) {
  // 1000 sub-units of 10 UORs per metre: 10000 UORs per metre, at map scale 1
  // the working resolution too; the plane about the global origin 0.
  open("m_mm_2d.dgn");
  pu_rec pu = init_pu();
  EXPECT_STREQ(pu.unit_name, "m");
  EXPECT_EQ(pu.unit_code, 1);
  EXPECT_EQ(pu.uor_per_m, 10000.0);
  EXPECT_EQ(pu.scale, 1.0);
  // The plane reaches 2^31 - 1 UORs to each side, here 214748.3647 metres. The lower end is the
  // negative of the upper, not -2^31.
  EXPECT_EQ(pu.plane_min, -2147483647.0 / 10000.0);
  EXPECT_EQ(pu.plane_max, 2147483647.0 / 10000.0);
  EXPECT_STREQ(pu.fmt.slot_name[FMT_SLOT_PROJ], "m");
  wu_rec wu = init_wu();
  EXPECT_STREQ(wu.xy_label, "m");
  EXPECT_STREQ(wu.z_label, "m");
  EXPECT_EQ(wu.x_res, 10000.0);
  EXPECT_EQ(wu.y_res, 10000.0);
  EXPECT_EQ(wu.min_x, -2147483647.0 / 10000.0);
  EXPECT_EQ(wu.org_x, 0.0);
  EXPECT_EQ(wu.max_x, 2147483647.0 / 10000.0);
  EXPECT_EQ(wu.hgt_store, 1);

  // At map scale 1:2 a metre of the system is half the UORs.
  primary_.map_scale = 0.5;
  wu = init_wu();
  EXPECT_EQ(wu.x_res, 5000.0);

  // The origin of a 2-D design moves the plane in x and y; its Z stays 0.
  open("m_mm_2d_offset.dgn");
  wu = init_wu();
  const auto h = decoded_headers().at("m_mm_2d_offset.dgn");
  EXPECT_EQ(wu.global_origin[0], h.origin[0]);
  EXPECT_EQ(wu.global_origin[1], h.origin[1]);
  EXPECT_EQ(wu.global_origin[2], 0.0);
  // A coordinate is (UOR - origin) / resolution, so UOR 0 lies at minus the origin and the lowest
  // UOR at (-2147483647 - origin) / 10000.
  EXPECT_EQ(wu.org_x, -h.origin[0] / 10000.0);
  EXPECT_EQ(wu.min_y, (-2147483647.0 - h.origin[1]) / 10000.0);
  open("m_mm_3d_offset.dgn");
  wu = init_wu();
  EXPECT_EQ(wu.global_origin[2], decoded_headers().at("m_mm_3d_offset.dgn").origin[2]);

  // A geographic design: 60 minutes of 60000 UORs a degree, per radian.
  open("dg_mn_2d.dgn", CS_TYPE_GEOGRAPHIC);
  wu = init_wu();
  EXPECT_STREQ(wu.xy_label, "DG");
  EXPECT_EQ(wu.xy_unit_code, 0);
  EXPECT_EQ(wu.x_res, 3600000.0 / kDeg);
  EXPECT_STREQ(wu.fmt.slot_name[FMT_SLOT_ANG], "deg");

  // A header product above 2^32 - 1 is refused, nothing written.
  const struct {
    const char* source;
    std::vector<unsigned char> sub, uor;
    qor_status want;
  } refused[] = {
      {"65536 x 65536", {0x01, 0x00, 0x00, 0x00}, {0x01, 0x00, 0x00, 0x00}, QOR_E_DGN_UOR_RANGE},
      {"100000 x 50000", {0x01, 0x00, 0xa0, 0x86}, {0x00, 0x00, 0x50, 0xc3}, QOR_E_DGN_UOR_RANGE},
  };
  // Both counts fit the header alone; their product does not. 65536 x 65536 is 2^32, just one
  // above the limit, and 100000 x 50000 is 5000000000.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.source);
    open("m_mm_2d.dgn", 6, {{1112, c.sub}, {1116, c.uor}});
    pu_rec p{};
    // A fill that no valid record would have, so a write to any byte shows in the comparison.
    std::memset(&p, 0x5a, sizeof p);
    const pu_rec before = p;
    qor_status st = 0;
    QORinit_pu_rec(&p, &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    wu_rec w{};
    QORinit_wu_rec(&w, &st);
    EXPECT_EQ(st, c.want);
  }
}

// ---- the sections -----------------------------------------------------------------------

TEST_F(Units, WorkingUnitsSectionRoundTrips) {
  // A 3-D design, because in a 2-D one the Z origin stays 0 and its way through the section would
  // not be tested.
  open("m_mm_3d_offset.dgn");
  const wu_rec wu = init_wu();
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  std::vector<std::string> keys;
  for (const auto& p : e.params) keys.push_back(p.key);
  // Eight leading keys, 16 for the 4 x 4 matrix and hgt_store make 25, so the matrix takes indexes
  // 8 to 23.
  ASSERT_EQ(keys.size(), 25u);
  EXPECT_EQ(keys[0], "class_name");
  EXPECT_EQ(e.params[0].text, "CGwu");
  EXPECT_EQ(keys[4], "description");
  EXPECT_EQ(keys[5], "system_type");
  EXPECT_EQ(e.params[5].i_value, 1);
  EXPECT_EQ(keys[6], "xyres_un_proj");
  EXPECT_EQ(e.params[6].text, "m");
  EXPECT_EQ(keys[7], "zres_un_proj");
  EXPECT_EQ(keys[8], "GRgencs_matrix_1_0");
  EXPECT_EQ(e.params[8].d_value, 10000.0);
  EXPECT_EQ(e.params[8].d_upper, HUGE_VAL);
  EXPECT_EQ(e.params[8].d_lower, -HUGE_VAL);
  // The matrix is written row by row with the origin in the fourth column: entries 3, 7 and 11
  // hold X, Y and Z, and the resolutions are on the diagonal at 0, 5 and 10.
  EXPECT_EQ(e.params[8 + 3].d_value, wu.global_origin[0]);
  EXPECT_EQ(e.params[8 + 11].d_value, wu.global_origin[2]);
  EXPECT_EQ(keys[24], "hgt_store");

  // Read into a record of other values and a primary of the same kind.
  wu_rec got = wu;
  // Values unlike the written ones, so the equalities below can come only from the section.
  got.x_res = got.y_res = got.z_res = 1.0;
  got.global_origin[0] = got.global_origin[1] = got.global_origin[2] = 0.0;
  got.hgt_store = 0;
  cs_rec cs = primary_;
  ASSERT_EQ(read_wu(&got, &cs), QOR_S_SUCCESS);
  EXPECT_EQ(got.x_res, wu.x_res);
  EXPECT_EQ(got.z_res, wu.z_res);
  EXPECT_EQ(got.global_origin[0], wu.global_origin[0]);
  EXPECT_EQ(got.global_origin[2], wu.global_origin[2]);
  EXPECT_EQ(got.hgt_store, 1);
  EXPECT_EQ(std::memcmp(&cs, &primary_, sizeof cs), 0) << "a diagonal matrix leaves cs alone";

  // A geographic primary: "deg" and the keys of system type 0, which a
  // projected system refuses.
  open("dg_mn_2d.dgn", CS_TYPE_GEOGRAPHIC);
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  const pf_element g = element_on_disk(kElem);
  EXPECT_EQ(g.params[6].key, "xyres_un_geog");
  EXPECT_EQ(g.params[6].text, "deg");
  // The first digit of the matrix keys is the system type, 0 for geographic and 1 for projected,
  // so the keys of one kind cannot be taken for the other's.
  EXPECT_EQ(g.params[8].key, "GRgencs_matrix_0_0");
  wu_rec w = init_wu();
  cs_rec projected = primary_;
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "6", &projected)));
  const wu_rec before = w;
  // The same section is refused for a projected system and then accepted for the geographic one,
  // so the refusal depends on the record passed in and not on the file.
  EXPECT_EQ(read_wu(&w, &projected), QOR_E_WU_SYSTEM_TYPE);
  EXPECT_EQ(std::memcmp(&w, &before, sizeof w), 0);
  EXPECT_EQ(read_wu(&w, &primary_), QOR_S_SUCCESS);
  EXPECT_EQ(w.x_res, before.x_res);
}

TEST_F(Units, APlaneTransformationTravelsWithTheWorkingUnits) {
  open("m_mm_2d.dgn");
  // A fitted plane transformation: rotated by 30 degrees, scaled 10000.
  const double c = primary_.srf * primary_.a, k = 10000.0, r = 30 * kDeg;
  // The 2 x 2 part is stored column by column: m00, m10, m01, m11. The sines off the diagonal are
  // what makes the section carry a plane transformation, where a diagonal matrix leaves the system
  // alone.
  primary_.dgn_matrix[0] = c * k * std::cos(r);   // m00
  primary_.dgn_matrix[1] = c * k * std::sin(r);   // m10
  primary_.dgn_matrix[2] = -c * k * std::sin(r);  // m01
  primary_.dgn_matrix[3] = c * k * std::cos(r);   // m11
  primary_.dgn_x0 = 12345.0;
  primary_.dgn_y0 = -678.0;
  primary_.dgn_matrix_frozen = 1;
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  cs_rec cs = primary_;
  // The frozen flag and the matrix are cleared in the copy, so what is checked below was restored
  // from the section.
  cs.dgn_matrix_frozen = 0;
  std::memset(cs.dgn_matrix, 0, sizeof cs.dgn_matrix);
  wu_rec wu{};
  ASSERT_EQ(read_wu(&wu, &cs), QOR_S_SUCCESS);
  EXPECT_EQ(cs.dgn_matrix_frozen, 1);
  // The section holds the matrix without the factor c, so dividing and multiplying cost a few last
  // digits; the tolerance is relative to the size of the entries.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(cs.dgn_matrix[i], primary_.dgn_matrix[i], 1e-9 * c * k);
  EXPECT_EQ(cs.dgn_x0, 12345.0);
  EXPECT_EQ(cs.dgn_y0, -678.0);
  // First row of the inverse times first column of the matrix, which must be 1. The inverse is
  // rebuilt on reading and uses the same column order, so its m01 is at index 2.
  EXPECT_NEAR(cs.dgn_matrix_inv[0] * cs.dgn_matrix[0] + cs.dgn_matrix_inv[2] * cs.dgn_matrix[1], 1.0,
              1e-12);

  // A singular 2x2 part is refused and changes nothing.
  for (double& m : primary_.dgn_matrix) m = c * k;
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  cs_rec again = primary_;
  wu_rec w{};
  EXPECT_EQ(read_wu(&w, &again), QOR_E_NOT_APPLICABLE);
  EXPECT_EQ(std::memcmp(&again, &primary_, sizeof again), 0);
}

TEST_F(Units, HandEditedWorkingUnits) {
  open("m_mm_2d.dgn");
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  // A valid section serves as the base and each case changes one line of it, so a refusal can be
  // put down to that line.
  const std::string lines = param_lines(read_whole_file(path_));
  struct Case {
    const char* source;
    std::string params;
    qor_status want;
  };
  // Called with a key alone, edited drops the line; with a new line it replaces it. The
  // replacements carry wide bounds, such as 0 to 3 for an hgt_store of 2, so it is the section
  // reader that must refuse the value and not the parameter's own range. hgt_store may be absent,
  // while the system type, class name and matrix keys may not.
  const Case cases[] = {
      {"as written", lines, QOR_S_SUCCESS},
      {"matrix key 0 missing", edited(lines, "GRgencs_matrix_1_0"), QOR_E_PF_NO_KEY},
      {"matrix key 15 missing", edited(lines, "GRgencs_matrix_1_15"), QOR_E_PF_NO_KEY},
      {"scale 0", edited(lines, "GRgencs_matrix_1_0", f64_line("GRgencs_matrix_1_0", "0", "inf", "-inf")), QOR_E_UNITS_RESOLUTION},
      {"scale nan", edited(lines, "GRgencs_matrix_1_5", f64_line("GRgencs_matrix_1_5", "nan", "inf", "-inf")), QOR_E_UNITS_RESOLUTION},
      {"origin inf", edited(lines, "GRgencs_matrix_1_3", f64_line("GRgencs_matrix_1_3", "inf", "inf", "-inf")), QOR_E_UNITS_RESOLUTION},
      {"hgt_store 2", edited(lines, "hgt_store", i16_line("hgt_store", 2, 3, 0)), QOR_E_WU_HGT_STORE},
      {"hgt_store missing", edited(lines, "hgt_store"), QOR_S_SUCCESS},
      {"system_type missing", edited(lines, "system_type"), QOR_E_PF_NO_KEY},
      {"class_name missing", edited(lines, "class_name"), QOR_E_PF_NO_KEY},
      {"an unknown unit keeps the unit", edited(lines, "xyres_un_proj", text_line("xyres_un_proj", "furlong")),
       QOR_S_SUCCESS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    hand_file(c.params);
    wu_rec wu = init_wu();
    // Neither the written 10000 nor a default: a good section must replace it and a bad one must
    // leave it.
    wu.x_res = 7.0;
    const wu_rec before = wu;
    cs_rec cs = primary_;
    EXPECT_EQ(read_wu(&wu, &cs), c.want);
    if (qor_ok(c.want)) {
      EXPECT_EQ(wu.x_res, 10000.0);
      EXPECT_STREQ(wu.xy_label, "m");
    } else {
      EXPECT_EQ(std::memcmp(&wu, &before, sizeof wu), 0);
    }
    // Checked for good and bad sections alike, since these matrices are diagonal and give the
    // system no plane transformation.
    EXPECT_EQ(std::memcmp(&cs, &primary_, sizeof cs), 0);
  }
}

TEST_F(Units, PaperUnitsSectionRoundTripsAndChecksItsKeys) {
  open("m_mm_2d.dgn");
  primary_.map_scale = 1.0 / 24000.0;
  ASSERT_EQ(write_section(QORwrite_pu_section), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  // Seven leading keys and the 16 matrix entries; the paper units have no hgt_store. The last
  // entry is therefore at 7 + 15 = 22.
  ASSERT_EQ(e.params.size(), 23u);
  EXPECT_EQ(e.params[0].text, "CGpu");
  EXPECT_EQ(e.params[4].key, "system_type");
  EXPECT_EQ(e.params[5].key, "map_scale_v");
  // The file holds the denominator of the scale, so 1/24000 is written as 24000 and inverted again
  // on reading. A 0 there has no inverse and is refused.
  EXPECT_EQ(e.params[5].d_value, 24000.0);
  EXPECT_EQ(e.params[6].text, "m");
  EXPECT_EQ(e.params[7].key, "GRgencs_matrix_1_0");
  // UORs per metre of paper, so the map scale does not enter: it stays 10000 at 1:24000.
  EXPECT_EQ(e.params[7].d_value, 10000.0);
  EXPECT_EQ(e.params[7 + 15].d_value, 1.0);
  const pu_rec want = init_pu();
  const std::string lines = param_lines(read_whole_file(path_));

  pu_rec got = init_pu();
  got.scale = 0.5;
  ASSERT_EQ(read_pu(&got), QOR_S_SUCCESS);
  EXPECT_EQ(got.scale, want.scale);
  EXPECT_EQ(got.uor_per_m, want.uor_per_m);
  EXPECT_STREQ(got.unit_name, "m");

  struct Case {
    const char* source;
    std::string params;
    qor_status want;
  };
  // 1e300 is finite and positive and passes the first check of the scale, but it has a range
  // status of its own. The bounds in the edited lines let each value through to the reader.
  const Case cases[] = {
      {"system type 2", edited(lines, "system_type", i16_line("system_type", 2, 3, 0)), QOR_E_PU_SYSTEM_TYPE},
      {"scale 0", edited(lines, "map_scale_v", f64_line("map_scale_v", "0", "inf", "-inf")), QOR_E_UNITS_SCALE},
      {"scale nan", edited(lines, "map_scale_v", f64_line("map_scale_v", "nan", "inf", "-inf")), QOR_E_UNITS_SCALE},
      {"scale 1e300", edited(lines, "map_scale_v", f64_line("map_scale_v", "1e300", "inf", "-inf")), QOR_E_PU_SCALE_RANGE},
      {"scale missing", edited(lines, "map_scale_v"), QOR_E_PF_NO_KEY},
      {"matrix key 0 missing", edited(lines, "GRgencs_matrix_1_0"), QOR_E_PF_NO_KEY},
      {"resolution 0", edited(lines, "GRgencs_matrix_1_0", f64_line("GRgencs_matrix_1_0", "0", "inf", "-inf")), QOR_E_UNITS_RESOLUTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    hand_file(c.params);
    pu_rec p = init_pu();
    const pu_rec before = p;
    EXPECT_EQ(read_pu(&p), c.want);
    // Every case here is a refusal, and the reader must not leave a half-read record, even when
    // the bad key comes after good ones.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
  }
  // A paper unit these tables lack keeps the unit.
  hand_file(edited(lines, "default_paper_unit", text_line("default_paper_unit", "zz")));
  pu_rec p = init_pu();
  EXPECT_EQ(read_pu(&p), QOR_S_SUCCESS);
  EXPECT_STREQ(p.unit_name, "m");
}

TEST_F(Units, WritersThatCannotBuildTheirRecordAddNothing) {
  open("m_mm_2d.dgn");
  // Static because the hook is a plain function pointer and its lambda can capture nothing.
  static int adds;
  PFio().before_add = [](const char*, const char*) {
    ++adds;
    return 0;
  };
  adds = 0;
  // A scale of 0 and then an empty active-file name stop the writers while they build their
  // record, before the first parameter is added.
  primary_.map_scale = 0.0;
  EXPECT_EQ(write_section(QORwrite_wu_section), QOR_E_UNITS_SCALE);
  EXPECT_EQ(write_section(QORwrite_pu_section), QOR_E_UNITS_SCALE);
  primary_.map_scale = 1.0;
  std::memset(active_, 0, sizeof active_);
  EXPECT_EQ(write_section(QORwrite_wu_section), QOR_E_NO_ACTIVE_FILE);
  EXPECT_EQ(write_section(QORwrite_pu_section), QOR_E_NO_ACTIVE_FILE);
  EXPECT_EQ(adds, 0);
  PFio_reset();

  // Each add failing in turn: the caller commits nothing.
  open("m_mm_2d.dgn");
  ASSERT_EQ(write_section(QORwrite_wu_section), QOR_S_SUCCESS);
  const std::string before = read_whole_file(path_);
  static int fail_at, seen;
  // A nonzero return makes that add fail. seen counts the adds of one writing, so with fail_at 4
  // the fifth one fails.
  PFio().before_add = [](const char*, const char*) { return seen++ == fail_at ? 1 : 0; };
  // 23 is the number of keys in the paper-units section; a key added there needs this bound
  // raised, or its failure goes untested.
  for (fail_at = 0; fail_at < 23; ++fail_at) {
    SCOPED_TRACE(fail_at);
    seen = 0;
    EXPECT_EQ(write_section(QORwrite_pu_section), QOR_E_SECTION_ADD);
    // The file still holds the working-units section from above: the deletion of the element was
    // part of the uncommitted change and went with it.
    EXPECT_EQ(read_whole_file(path_), before);
  }
  PFio_reset();
}

// ---- the host settings and the header ------------------------------------------------------

std::vector<unsigned char> bytes_of(const char* s, std::size_t n) {
  // Takes exactly n bytes without the closing NUL, as the host's label settings are two bytes
  // wide.
  return std::vector<unsigned char>(s, s + n);
}
// The bytes of a value as they lie in memory. The width counts in the comparison, so callers name
// the type where a plain literal could mislead.
template <class T>
std::vector<unsigned char> bytes_of(T v) {
  std::vector<unsigned char> b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}
const std::vector<unsigned char> kOne = {0x00, 0x00, 0x01, 0x00};  // 1, high half first

TEST_F(Units, SettingsAndHeaderOfTheFixtures) {
  // Geographic working units of 0.001 arc second: 3600000 UORs a degree,
  // divisible by 60, so the sub-unit is the minute. The header held 1 x 1 SU.
  open("dg_mn_2d.dgn", CS_TYPE_GEOGRAPHIC, {{1112, kOne}, {1116, kOne}, {1122, {'S', 'U'}}});
  wu_rec wu = init_wu();
  wu.x_res = wu.y_res = QOR_GEO_UOR_PER_RAD;
  qor_status st = 0;
  // Settings and header are written by separate calls, and each is checked by itself here; the
  // store operation further down joins them.
  QORset_wu_design_settings(&wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(setting("MU.CHR"), bytes_of("DG", 2));
  EXPECT_EQ(setting("SU.CHR"), bytes_of("MN", 2));
  EXPECT_EQ(setting("EU.MU"), bytes_of<std::uint32_t>(60));
  EXPECT_EQ(setting("EU.UOR"), bytes_of<std::uint32_t>(60000));
  // The number of whole master units that fit in 2^32 - 1 UORs: 4294967295 / 3600000 gives 1193,
  // with the rest dropped.
  EXPECT_EQ(setting("MU.DF"), bytes_of<std::uint32_t>(4294967295u / 3600000u));
  QORwrite_wu_to_dgn_header(&wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  std::vector<unsigned char> h = header();
  EXPECT_EQ(me32(h, 1112), 60u);
  EXPECT_EQ(me32(h, 1116), 60000u);
  EXPECT_EQ(me32(h, 1108), 4294967295u / 3600000u);
  EXPECT_EQ(std::string(h.begin() + 1120, h.begin() + 1124), "DGMN");
  std::vector<unsigned char> want = read_bytes(dgn_fixture("dg_mn_2d.dgn"));
  want.resize(DGN_HEADER_BLOCK_SIZE);
  std::memcpy(want.data() + 1108, h.data() + 1108, 4);  // MU.DF is not in the fixture
  // Compares the whole header block, so a write outside the unit fields and the origin would show
  // up too.
  EXPECT_EQ(h, want) << "the header is the fixture's again";

  // A one-character master unit: the host gets "m ", the header "m" and NUL.
  // A 2-D design: GOZUOR and the header's Z are left as they were.
  const std::vector<unsigned char> z_bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  // The label starts as two x so that the NUL after "m" is seen to be written, and the Z origin
  // gets bytes that the write must leave.
  open("m_mm_2d.dgn", 6, {{1120, {'x', 'x'}}, {1256, z_bytes}});
  const double marker = 42.5;
  fake_host_set_setting("GOZUOR", &marker, sizeof marker);
  wu = init_wu();
  wu.global_origin[0] = 1000.0;
  wu.global_origin[1] = -2000.0;
  // A Z origin that differs from both markers, so using it in a 2-D design would be noticed.
  wu.global_origin[2] = 3000.0;
  QORset_wu_design_settings(&wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(setting("MU.CHR"), bytes_of("m ", 2));
  EXPECT_EQ(setting("SU.CHR"), bytes_of("SU", 2));
  // Projected units do not split the master unit: 10000 sub-units of one UOR, under the neutral
  // label SU. The fixture's 1000 x 10 is the same resolution.
  EXPECT_EQ(setting("EU.MU"), bytes_of<std::uint32_t>(10000));
  EXPECT_EQ(setting("EU.UOR"), bytes_of<std::uint32_t>(1));
  EXPECT_EQ(setting("GOXUOR"), bytes_of(1000.0));
  EXPECT_EQ(setting("GOYUOR"), bytes_of(-2000.0));
  EXPECT_EQ(setting("GOZUOR"), bytes_of(marker));
  QORwrite_wu_to_dgn_header(&wu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  h = header();
  EXPECT_EQ(h[1120], 'm');
  EXPECT_EQ(h[1121], 0);
  EXPECT_EQ(me32(h, 1112), 10000u);
  EXPECT_EQ(me32(h, 1116), 1u);
  EXPECT_EQ(std::vector<unsigned char>(h.begin() + 1256, h.begin() + 1264), z_bytes);
  dgn_hdr_values v{};
  QORread_dgn_header(dgn_.c_str(), &v, &st);
  EXPECT_EQ(v.global_origin[0], 1000.0);
  EXPECT_EQ(v.global_origin[1], -2000.0);

  // Paper units in inches at 39370.07874015748 UORs per metre: 1000 an inch.
  open("m_mm_2d.dgn");
  pu_rec pu = init_pu();
  std::strcpy(pu.unit_name, "in");
  slot_unit(pu.fmt, FMT_SLOT_PROJ, "in");
  // An inch is 0.0254 metres, and 39370.07874015748 x 0.0254 is 1000 but for rounding noise, which
  // must not get it refused as not whole. MU.DF is then 4294967295 / 1000, cut to 4294967.
  pu.uor_per_m = 39370.07874015748;
  QORset_pu_design_settings(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(setting("MU.DF"), bytes_of<std::uint32_t>(4294967));
  EXPECT_EQ(setting("EU.MU"), bytes_of<std::uint32_t>(1000));
  EXPECT_EQ(setting("EU.UOR"), bytes_of<std::uint32_t>(1));
  EXPECT_EQ(setting("SU.CHR"), bytes_of("SU", 2));
  EXPECT_EQ(setting("MU.CHR"), bytes_of("in", 2));
  QORwrite_pu_to_dgn_header(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  h = header();
  EXPECT_EQ(me32(h, 1112), 1000u);
  EXPECT_EQ(std::string(h.begin() + 1120, h.begin() + 1122), "in");
  EXPECT_EQ(decoded_headers().at("m_mm_2d.dgn").origin[0], 0.0) << "paper units keep the origin";
}

// Values no header can hold are refused before anything is written.
TEST_F(Units, UnitsThatCannotBeStoredWriteNothing) {
  open("m_mm_2d.dgn");
  const auto settings = all_settings();
  const auto head = header();
  struct Case {
    const char* source;
    void (*change)(wu_rec&, pu_rec&, cs_rec&);
    qor_status want;
  };
  // 0.4 UORs a metre rounds to none, and 2^31 is one more than the signed 32-bit limit. The foot
  // case fails for another reason: 1000 x 0.3048 is 304.8, in range but not whole.
  const Case cases[] = {
      {"a foot master unit at 1000 UORs per metre: 304.8 a foot",
       [](wu_rec& w, pu_rec&, cs_rec&) {
         slot_unit(w.fmt, FMT_SLOT_PROJ, "ft");
         std::strcpy(w.xy_label, "ft");
         w.x_res = 1000.0;
       },
       QOR_E_UOR_NOT_WHOLE},
      {"no UORs", [](wu_rec& w, pu_rec&, cs_rec&) { w.x_res = 0.0; }, QOR_E_UOR_PER_MASTER},
      {"below one half", [](wu_rec& w, pu_rec&, cs_rec&) { w.x_res = 0.4; }, QOR_E_UOR_PER_MASTER},
      {"2^31 UORs a metre", [](wu_rec& w, pu_rec&, cs_rec&) { w.x_res = 2147483648.0; },
       QOR_E_UOR_PER_MASTER},
      {"not a number", [](wu_rec& w, pu_rec&, cs_rec&) { w.x_res = NAN; }, QOR_E_UOR_PER_MASTER},
      {"map scale 0", [](wu_rec&, pu_rec&, cs_rec& p) { p.map_scale = 0.0; }, QOR_E_UNITS_SCALE},
      {"an origin beyond the design file's doubles",
       [](wu_rec& w, pu_rec&, cs_rec&) { w.global_origin[1] = HUGE_VAL; }, QOR_E_GLOBAL_ORIGIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Built before the change, since a primary with map scale 0 could no longer give a record.
    wu_rec wu = init_wu();
    pu_rec pu = init_pu();
    const cs_rec live = primary_;
    c.change(wu, pu, primary_);
    // The case itself may change the primary, so the calls are held to this copy; the one in live
    // puts the primary back for the next case.
    const cs_rec changed = primary_;
    qor_status st = 0;
    QORset_wu_design_settings(&wu, &st);
    EXPECT_EQ(st, c.want);
    QORwrite_wu_to_dgn_header(&wu, &st);
    EXPECT_EQ(st, c.want);
    QORstore_wu_units(&wu, QOR_UNITS_APPLY, &st);
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(all_settings(), settings);
    EXPECT_EQ(header(), head);
    EXPECT_EQ(std::memcmp(&primary_, &changed, sizeof primary_), 0);
    primary_ = live;
  }
  // A paper unit of three characters has no master-unit label.
  pu_rec pu = init_pu();
  std::strcpy(pu.unit_name, "smi");
  slot_unit(pu.fmt, FMT_SLOT_PROJ, "smi");
  // Makes one million UORs a survey mile, a whole number in range, so that the label of two
  // characters is the only thing left to refuse.
  pu.uor_per_m = 1.0 / 1609.3472186944373 * 1e6;
  qor_status st = 0;
  QORstore_pu_units(&pu, QOR_UNITS_APPLY, &st);
  EXPECT_EQ(st, QOR_E_MASTER_LABEL);
  EXPECT_EQ(all_settings(), settings);
  EXPECT_EQ(header(), head);
}

// ---- apply and store ------------------------------------------------------------------------

TEST_F(Units, ApplyingPaperUnitsKeepsAFittedPlaneUnlessTheDesignScaleChanges) {
  open("m_mm_2d.dgn");
  // The flag marks a plane that the constants must not recompute. The 0.25 is a value they would
  // not produce, so it shows whether the plane was kept.
  primary_.dgn_matrix_frozen = 1;
  primary_.dgn_matrix[1] = 0.25;  // a fitted plane the constants would not make
  pu_rec pu = init_pu();
  // Another unit, the same UORs per metre of paper (within rounding noise).
  std::strcpy(pu.unit_name, "cm");
  pu.unit_code = 2;
  slot_unit(pu.fmt, FMT_SLOT_PROJ, "cm");
  // Two steps of the last bit, about 3.6e-12 at 10000. An exact comparison would take this for a
  // new scale and drop the fitted plane. The new value is still stored as given.
  pu.uor_per_m = std::nextafter(std::nextafter(primary_.uor_per_m, HUGE_VAL), HUGE_VAL);
  qor_status st = 0;
  QORapply_pu(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(primary_.dgn_matrix_frozen, 1);
  EXPECT_EQ(primary_.dgn_matrix[1], 0.25);
  EXPECT_EQ(primary_.dgn_unit_code, 2);
  EXPECT_EQ(primary_.uor_per_m, pu.uor_per_m);
  unsigned char e[CS_ELEM_SIZE];
  QORfind_cs_elem(active_, CS_FIND_FIRST, e, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The unit code is a 16-bit number at byte 22 of the element, low byte first. It proves that the
  // apply reached the file and not just the record in memory.
  EXPECT_EQ(e[22] | (e[23] << 8), 2) << "the element holds the new design unit";

  // Another scale: the plane transformation goes, the constants are rebuilt.
  pu.scale = 0.5;
  QORapply_pu(&pu, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(primary_.map_scale, 0.5);
  EXPECT_EQ(primary_.dgn_matrix_frozen, 0);
  EXPECT_NE(primary_.dgn_matrix[1], 0.25);
}

TEST_F(Units, AFailedApplyLeavesTheLivePrimary) {
  open("m_mm_2d.dgn");
  wu_rec wu = init_wu();
  // Real changes of resolution and scale, so a primary altered before the refusal would differ
  // from the copy.
  wu.x_res = wu.y_res = 1000.0;
  pu_rec pu = init_pu();
  pu.scale = 0.25;
  const cs_rec live = primary_;
  std::strcpy(active_, "/elsewhere.dgn");  // the records were not loaded from this design
  qor_status st = 0;
  QORapply_wu(&wu, &st);
  EXPECT_EQ(st, QOR_E_NOT_LOADED_FROM);
  EXPECT_EQ(std::memcmp(&primary_, &live, sizeof live), 0);
  QORapply_pu(&pu, &st);
  EXPECT_EQ(st, QOR_E_NOT_LOADED_FROM);
  EXPECT_EQ(std::memcmp(&primary_, &live, sizeof live), 0);
}

TEST_F(Units, AStoreReachesSettingsHeaderAndPrimaryOrNone) {
  open("m_mm_2d.dgn");
  wu_rec wu = init_wu();
  wu.x_res = wu.y_res = 1000.0;
  wu.global_origin[0] = 500.0;
  const auto settings = all_settings();
  const auto head = header();
  const cs_rec live = primary_;

  // The host refuses one setting: the ones before it are put back.
  for (const char* refused : {"MU.CHR", "EU.UOR", "GOYUOR"}) {
    SCOPED_TRACE(refused);
    fake_host_refuse_setting(refused, 1);
    qor_status st = 0;
    QORset_wu_design_settings(&wu, &st);
    EXPECT_EQ(st, QOR_E_HOST_SETTING);
    EXPECT_EQ(all_settings(), settings);
    QORstore_wu_units(&wu, QOR_UNITS_APPLY, &st);
    EXPECT_EQ(st, QOR_E_HOST_SETTING);
    EXPECT_EQ(all_settings(), settings);
    EXPECT_EQ(header(), head);
    EXPECT_EQ(std::memcmp(&primary_, &live, sizeof live), 0);
    fake_host_refuse_setting(refused, 0);
  }

  // The header's write fails: the settings are put back.
  qorhost::design_io().rename = [](const char*, const char*) { return -1; };
  qor_status st = 0;
  QORstore_wu_units(&wu, QOR_UNITS_APPLY, &st);
  EXPECT_EQ(st, QOR_E_DGN_HEADER_WRITE);
  EXPECT_EQ(all_settings(), settings);
  EXPECT_EQ(header(), head);
  EXPECT_EQ(std::memcmp(&primary_, &live, sizeof live), 0);
  qorhost::design_io_reset();
  // So does its read.
  qorhost::design_io().pread = [](int, void*, size_t, off_t) -> ssize_t { return -1; };
  QORwrite_wu_to_dgn_header(&wu, &st);
  EXPECT_EQ(st, QOR_E_DGN_HEADER_WRITE);
  qorhost::design_io_reset();

  // The element's write is refused: the old header and settings come back.
  char saved_active[QOR_ACTIVE_FILE_SIZE];
  std::memcpy(saved_active, active_, sizeof active_);
  std::strcpy(active_, "/elsewhere.dgn");
  // The element is the last of the three to be written, so this failure has the most to undo:
  // settings and header have both changed by now.
  QORstore_wu_units(&wu, QOR_UNITS_APPLY, &st);
  EXPECT_EQ(st, QOR_E_NOT_LOADED_FROM);
  EXPECT_EQ(all_settings(), settings);
  EXPECT_EQ(header(), head);
  EXPECT_EQ(std::memcmp(&primary_, &live, sizeof live), 0);
  std::memcpy(active_, saved_active, sizeof active_);

  // All three.
  QORstore_wu_units(&wu, QOR_UNITS_APPLY, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(setting("EU.MU"), bytes_of<std::uint32_t>(1000));
  EXPECT_EQ(me32(header(), 1112), 1000u);
  EXPECT_EQ(primary_.uor_per_m, 1000.0);
  EXPECT_EQ(primary_.sub_per_master, 1000);
  EXPECT_EQ(primary_.dgn_hdr_info.global_origin[0], 500.0);
  unsigned char e[CS_ELEM_SIZE];
  QORfind_cs_elem(active_, CS_FIND_FIRST, e, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The element holds its doubles in VAX format, so the copied image cannot be compared as it
  // stands. Only the field that is checked gets converted; the other doubles in this record remain
  // unreadable.
  cs_rec stored{};
  std::memcpy(&stored, e, CS_ELEM_IMAGE_SIZE);
  QORvax_to_ieee(reinterpret_cast<unsigned char*>(&stored) + offsetof(cs_rec, uor_per_m), &st);
  EXPECT_EQ(stored.uor_per_m, 1000.0);
  // The header read back gives the same units.
  std::int32_t sub = 0, uor = 0;
  std::int16_t code = 0;
  QORget_active_dgn_units(&code, &sub, &uor, &st);
  // The header has no field for UORs per metre; it follows from the two counts, here 1000 x 1. A
  // header out of step with the primary would give another resolution when the design is next
  // opened.
  EXPECT_EQ(static_cast<double>(sub) * uor, primary_.uor_per_m);
}

// ---- the geographic rebuild -------------------------------------------------------------------

TEST_F(Units, TurningGeographicRebuildsTheWorkingUnits) {
  open("m_mm_2d_offset.dgn");
  // Between two projected types nothing happens.
  const auto settings = all_settings();
  const auto head = header();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "8", &primary_)));
  qor_status st = 0;
  // The argument is the type before the change; the new one is already in the primary. A caller
  // must therefore set the projection first and keep the old type.
  QORreset_wu_for_cs_type(6, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(all_settings(), settings);
  EXPECT_EQ(header(), head);

  // Projected to geographic: 0.001 arc second, the minute as sub-unit, the
  // origin 0.
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "18", &primary_)));
  QORreset_wu_for_cs_type(8, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(primary_.uor_per_m, QOR_GEO_UOR_PER_RAD);
  EXPECT_EQ(primary_.dgn_unit_code, 0);
  EXPECT_EQ(primary_.sub_per_master, 60);
  EXPECT_EQ(primary_.uor_per_sub, 60000);
  // The fixture has an origin in UORs of the old metre units, which would mean nothing in degrees,
  // so the rebuild drops it.
  EXPECT_EQ(primary_.dgn_hdr_info.global_origin[0], 0.0);
  EXPECT_EQ(setting("MU.CHR"), bytes_of("DG", 2));
  EXPECT_EQ(setting("SU.CHR"), bytes_of("MN", 2));
  std::vector<unsigned char> h = header();
  EXPECT_EQ(me32(h, 1112), 60u);
  EXPECT_EQ(me32(h, 1116), 60000u);
  dgn_hdr_values v{};
  QORread_dgn_header(dgn_.c_str(), &v, &st);
  EXPECT_EQ(v.global_origin[0], 0.0);
  EXPECT_EQ(v.global_origin[1], 0.0);

  // And back: metres at 1000 UORs.
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "6", &primary_)));
  QORreset_wu_for_cs_type(18, &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  // The former 10000 UORs per metre are not remembered: leaving the geographic type gives the
  // fixed 1000, as metres with 1000 sub-units in the header.
  EXPECT_EQ(primary_.uor_per_m, 1000.0);
  EXPECT_EQ(primary_.dgn_unit_code, 1);
  EXPECT_EQ(setting("MU.CHR"), bytes_of("m ", 2));
  EXPECT_EQ(me32(header(), 1112), 1000u);
}

}  // namespace
