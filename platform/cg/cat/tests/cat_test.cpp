#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cg/cg_cat.h"
#include "platform/cg/tests/refdata.h"
#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"

namespace {

const std::string kPfDir = std::string(QOR_TEST_QORDIR) + "/cfg/pf/";
std::string cat(const char* f) { return kPfDir + f; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SystemCatalogue, NumbersNamesAndClassesAgree) {
  const std::string path = cat("system.pf");
  std::set<std::string> classes;
  for (std::int16_t n = 0; n <= 49; ++n) {
    SCOPED_TRACE(n);
    char name[CG_CAT_NAME_SIZE], cls[CG_CAT_NAME_SIZE];
    qor_status s = 0;
    CGnum_to_cs(path.c_str(), n, name, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    std::int16_t back = -7;
    CGcs_to_num(path.c_str(), name, &back, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_EQ(back, n);
    CGnum_to_class(path.c_str(), n, cls, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    // Parameter files store the class; "none" stands for a number of its own.
    if (std::string(cls) == "none") {
      EXPECT_TRUE(n == 0 || n == 7 || n == 16);
      continue;
    }
    EXPECT_TRUE(classes.insert(cls).second) << cls;
    CGclass_to_num(path.c_str(), cls, &back, &s);
    EXPECT_EQ(s, CG_S_SUCCESS);
    EXPECT_EQ(back, n);
    char name2[CG_CAT_NAME_SIZE];
    CGclass_to_cs(path.c_str(), cls, name2, &s);
    EXPECT_EQ(s, CG_S_SUCCESS);
    EXPECT_STREQ(name2, name);
  }
}

TEST(SystemCatalogue, UnknownEntriesAnswerTheirCodes) {
  const std::string path = cat("system.pf");
  char name[CG_CAT_NAME_SIZE] = "kept";
  qor_status s = 0;
  CGnum_to_cs(path.c_str(), 50, name, &s);
  EXPECT_EQ(s, 0xfcf80d2u);  // the program shows the name of number 0 then
  EXPECT_STREQ(name, "kept");
  std::int16_t n = 5;
  CGcs_to_num(path.c_str(), "mercator", &n, &s);  // names compare exactly
  EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
  EXPECT_EQ(n, 5);
  CGclass_to_num(path.c_str(), "CGnowhere", &n, &s);
  EXPECT_FALSE(qor_ok(s));
  EXPECT_EQ(n, -1);
}

TEST(SystemCatalogue, TheFormListHoldsEverySelectableType) {
  const std::string path = cat("system.pf");
  std::int32_t count = 0;
  qor_status s = 0;
  CGget_cs_cnt(path.c_str(), 2, &count, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_EQ(count, 47);  // 1..49 without the reserved codes 7 and 16
  std::vector<char> names(static_cast<std::size_t>(count + 1) * CG_CAT_NAME_SIZE, '#');
  CGget_cs_names(path.c_str(), 2, names.data(), count, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  std::set<std::string> seen;
  for (std::int32_t i = 0; i < count; ++i) {
    const char* e = names.data() + i * CG_CAT_NAME_SIZE;
    std::int16_t n = 0;
    CGcs_to_num(path.c_str(), e, &n, &s);
    EXPECT_EQ(s, CG_S_SUCCESS) << e;
    EXPECT_TRUE(n >= 1 && n <= 49 && n != 7 && n != 16) << e;
    EXPECT_TRUE(seen.insert(e).second) << e;
  }
  // The entry past the count is not touched.
  EXPECT_EQ(names[static_cast<std::size_t>(count) * CG_CAT_NAME_SIZE], '#');
  // Too little room: the room is filled, nothing beyond it.
  std::vector<char> small(4 * CG_CAT_NAME_SIZE, '#');
  CGget_cs_names(path.c_str(), 2, small.data(), 3, &s);
  EXPECT_EQ(s, CG_E_CAT_NO_ROOM);
  EXPECT_EQ(small[3 * CG_CAT_NAME_SIZE], '#');
}

TEST(DtCatalogue, TheNineModelsAndNone) {
  const std::string path = cat("dt.pf");
  qor_status s = 0;
  std::int32_t count = 0;
  CGget_dt_cnt(path.c_str(), 2, &count, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_EQ(count, 10);
  for (std::int16_t m = 0; m <= 9; ++m) {
    SCOPED_TRACE(m);
    char name[CG_CAT_NAME_SIZE], cls[CG_CAT_NAME_SIZE], name2[CG_CAT_NAME_SIZE];
    CGnum_to_dt(path.c_str(), m, name, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    std::int16_t back = -7;
    CGdt_to_num(path.c_str(), name, &back, &s);
    EXPECT_EQ(back, m);
    CGdt_num_t_cls(path.c_str(), m, cls, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    CGdt_cls_t_num(path.c_str(), cls, &back, &s);
    EXPECT_EQ(back, m);
    CGclass_to_dt(path.c_str(), cls, name2, &s);
    EXPECT_STREQ(name2, name);
  }
  char name[CG_CAT_NAME_SIZE];
  CGnum_to_dt(path.c_str(), 10, name, &s);
  EXPECT_EQ(s, 0xfcf80aau);
  std::int16_t back = 3;
  CGdt_cls_t_num(path.c_str(), "CGnowhere", &back, &s);
  EXPECT_EQ(back, -1);
}

TEST(HeightCatalogues, VerticalDatumsAndUndulationModels) {
  const std::string vd = cat("vertdatm.pf"), ud = cat("undulatn.pf");
  qor_status s = 0;
  char name[100];
  CGnum_to_vd(vd.c_str(), 0, name, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  EXPECT_STREQ(name, "None");
  std::int16_t n = 0;
  CGvd_to_num(vd.c_str(), "North American Vertical Datum 1988", &n, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  CGnum_to_vd(vd.c_str(), n, name, &s);
  EXPECT_STREQ(name, "North American Vertical Datum 1988");
  CGnum_to_vd(vd.c_str(), 999, name, &s);
  EXPECT_FALSE(qor_ok(s));
  std::int32_t count = 0;
  CGget_vd_cnt(vd.c_str(), &count, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  std::vector<char> names(static_cast<std::size_t>(count) * CG_CAT_NAME_SIZE);
  CGget_vd_names(vd.c_str(), names.data(), count, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  EXPECT_STREQ(names.data(), "None");  // catalogue order

  // Models 0..2 are the ones the program computes; a class gives model and number.
  const char* expect[] = {"None", "Constant undulation", "GEOID93 grid"};
  for (std::int16_t m = 0; m <= 2; ++m) {
    CGnum_to_undl(ud.c_str(), m, name, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_STREQ(name, expect[m]);
    char cls[CG_CAT_NAME_SIZE], back[CG_CAT_NAME_SIZE];
    CGundl_to_clas(ud.c_str(), name, cls, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    std::int16_t num = -1;
    CGundl_to_parm(ud.c_str(), cls, back, &num, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_STREQ(back, name);
    EXPECT_EQ(num, m);
    CGundl_to_num(ud.c_str(), name, &num, &s);
    EXPECT_EQ(num, m);
  }
  CGget_undl_cnt(ud.c_str(), &count, &s);
  EXPECT_EQ(s, CG_S_SUCCESS);
  EXPECT_GE(count, 3);
}

// ---- state plane zones against the independent record -------------------

struct tsv_zone {
  int zone;
  std::string name;
  int kind;
  std::map<std::string, std::string> f;
};
std::vector<tsv_zone> read_tsv(const std::string& file) {
  std::vector<tsv_zone> out;
  const std::string path = std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/" + file;
  for (auto& row : cgtest::read_named_tsv(path)) {
    tsv_zone z;
    z.f = std::move(row);
    z.zone = std::atoi(z.f["zone_num"].c_str());
    z.name = z.f["zone_name"];
    z.kind = std::atoi(z.f["kind_code"].c_str());
    out.push_back(z);
  }
  return out;
}
double num_or(const std::string& s, double d) { return s.empty() ? d : std::strtod(s.c_str(), nullptr); }

TEST(SpcsCatalogue, EveryZoneOfBothEditionsByNumberNameAndParameters) {
  struct Edition {
    std::int16_t edition;
    const char* tsv;
    const char* table;
    std::int32_t rows;  // zones the catalogue holds
    const char* source;
  };
  constexpr Edition editions[] = {
      {0, "spcs27.tsv", "spcs27", 133, "134 zones of 1927 without Guam 5400"},
      {1, "spcs83.tsv", "spcs83", 124, "124 zones of 1983"},
  };
  const std::string path = cat("spcs.pf");
  pf_doc doc;
  ASSERT_EQ(PFload_doc(path.c_str(), doc, nullptr, nullptr), PF_S_SUCCESS);
  for (const auto& e : editions) {
    SCOPED_TRACE(e.source);
    const pf_table* t = PFfind_table(doc, e.table);
    ASSERT_NE(t, nullptr);
    std::map<int, const std::vector<pf_cell>*> by_zone;
    for (const auto& r : t->rows) by_zone[static_cast<int>(r[0].i)] = &r;
    auto col = [&](const char* c) { return PFfind_column(*t, c); };
    qor_status s = 0;
    std::int32_t count = 0;
    CGspcs_cnt(path.c_str(), e.edition, &count, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_EQ(count, e.rows);
    for (auto& z : read_tsv(e.tsv)) {
      SCOPED_TRACE(std::to_string(z.zone) + " " + z.name);
      char name[CG_ZONE_NAME_SIZE] = "";
      CGsp_num_t_nam(path.c_str(), e.edition, static_cast<std::int16_t>(z.zone), name, &s);
      if (z.kind == 3) {  // Guam 1927: no zone kind can express it
        EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
        continue;
      }
      ASSERT_EQ(s, CG_S_SUCCESS);
      EXPECT_EQ(std::string(name), z.name);
      std::int16_t back = 0;
      CGsp_nam_t_num(path.c_str(), e.edition, z.name.c_str(), &back, &s);
      ASSERT_EQ(s, CG_S_SUCCESS);
      EXPECT_EQ(back, z.zone);
      ASSERT_TRUE(by_zone.count(z.zone));
      const auto& r = *by_zone[z.zone];
      EXPECT_EQ(r[col("kind")].i, z.kind);
      EXPECT_EQ(r[col("lon0")].d, num_or(z.f["lon0_deg"], 0));
      EXPECT_EQ(r[col("lat0")].d, num_or(z.f["lat0_deg"], 0));
      EXPECT_EQ(r[col("stp1")].d, num_or(z.f["stp1_deg"], 0));
      EXPECT_EQ(r[col("stp2")].d, num_or(z.f["stp2_deg"], 0));
      EXPECT_EQ(r[col("false_east")].d, num_or(z.f["false_easting_m"], 0));
      EXPECT_EQ(r[col("false_north")].d, num_or(z.f["false_northing_m"], 0));
      EXPECT_EQ(r[col("azimuth")].d, num_or(z.f["hom_azimuth_deg"], 0));
      // The Michigan 1927 Lambert zones carry their ellipsoid enlargement as
      // the scale factor; every other Lambert zone has 1.
      EXPECT_EQ(r[col("k0")].d, num_or(z.f["k0"], num_or(z.f["ellipsoid_scale"], 1.0)));
    }
    // The 44-byte zone rows of the zone form.
    std::vector<unsigned char> rows(static_cast<std::size_t>(count) * CG_ZONE_ROW_SIZE);
    CGspcs_get_all(path.c_str(), e.edition, rows.data(), count, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    std::int16_t first;
    std::memcpy(&first, rows.data(), sizeof first);
    EXPECT_EQ(first, 101);
    EXPECT_STREQ(reinterpret_cast<const char*>(rows.data() + 2), "Alabama East");
  }
  char name[CG_ZONE_NAME_SIZE];
  qor_status s = 0;
  CGsp_num_t_nam(path.c_str(), 2, 101, name, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
  std::int16_t zone = 0;
  CGsp_nam_t_num(path.c_str(), 1, "Atlantis North", &zone, &s);
  EXPECT_FALSE(qor_ok(s));
}

// ---- damaged and missing catalogues ---------------------------------------

class DamagedCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qor_cat_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/system.pf";
  }
  void TearDown() override {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  void write(const std::string& text) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
  }
  std::string dir_, path_;
};

TEST_F(DamagedCatalogue, EveryLookupAnswersAStatusAndWritesNothing) {
  const std::string good = read_file(cat("system.pf"));
  ASSERT_FALSE(good.empty());
  const std::string head = "qor-pf\t1\ntable\tsystem\n";
  struct Case {
    std::string text;  // empty: no file at all
    qor_status expect;
    const char* source;
  };
  const Case cases[] = {
      {"", CG_E_CAT_MISSING, "no file"},
      {good.substr(0, good.size() / 2), CG_E_CAT_DAMAGED, "cut in the middle"},
      {good.substr(0, good.size() - 12), CG_E_CAT_DAMAGED, "trailer missing"},
      {"not a catalogue\n", CG_E_CAT_DAMAGED, "foreign text"},
      {"qor-pf\t1\nend-of-file\n", CG_E_CAT_DAMAGED, "no table"},
      {"qor-pf\t1\ntable\tdt\ncolumn\tdt_num\ti32\nend\nend-of-file\n", CG_E_CAT_DAMAGED,
       "another catalogue's table"},
      {head + "column\tcs_num\ti32\ncolumn\tclass_name\ttext\t41\ncolumn\tlists\ti32\n"
              "end\nend-of-file\n",
       CG_E_CAT_DAMAGED, "name column missing"},
      {head + "column\tcs_num\ti32\ncolumn\tcs_name\ttext\t200\ncolumn\tclass_name\ttext\t41\n"
              "column\tlists\ti32\nrow\t1\tMercator\tCGmerc\t2\nend\nend-of-file\n",
       CG_E_CAT_DAMAGED, "names wider than the callers' buffers"},
      {head + "column\tcs_num\tf64\ncolumn\tcs_name\ttext\t41\ncolumn\tclass_name\ttext\t41\n"
              "column\tlists\ti32\nend\nend-of-file\n",
       CG_E_CAT_DAMAGED, "number column of another type"},
      {head + "column\tcs_num\ti32\ncolumn\tcs_name\ttext\t41\ncolumn\tclass_name\ttext\t41\n"
              "column\tlists\ti32\nrow\t70000\tMercator\tCGmerc\t2\nend\nend-of-file\n",
       CG_E_CAT_DAMAGED, "number beyond 16 bits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    ::unlink(path_.c_str());
    if (!c.text.empty()) write(c.text);
    char name[CG_CAT_NAME_SIZE] = "kept";
    std::int16_t n = 77;
    std::int32_t count = 77;
    qor_status s = 0;
    CGnum_to_cs(path_.c_str(), 1, name, &s);
    EXPECT_EQ(s, c.expect);
    CGcs_to_num(path_.c_str(), "Mercator", &n, &s);
    EXPECT_EQ(s, c.expect);
    CGnum_to_class(path_.c_str(), 1, name, &s);
    EXPECT_EQ(s, c.expect);
    CGget_cs_cnt(path_.c_str(), 2, &count, &s);
    EXPECT_EQ(s, c.expect);
    CGget_cs_names(path_.c_str(), 2, name, 1, &s);
    EXPECT_EQ(s, c.expect);
    EXPECT_STREQ(name, "kept");
    EXPECT_EQ(n, 77);
    EXPECT_EQ(count, 77);
  }
  qor_status s = 0;
  char name[CG_CAT_NAME_SIZE];
  CGnum_to_cs(nullptr, 1, name, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
  CGnum_to_cs(path_.c_str(), 1, nullptr, &s);
  EXPECT_EQ(s, CG_E_BAD_ARGUMENT);
}

// "mag_mdl.pf": IGRF-12 with the 24 epochs of igrf12_epochs.tsv, the World
// Magnetic Model releases with one epoch each, model 0 with none.
TEST(MagCatalogue, ModelsAndTheirEpochs) {
  const std::string path = cat("mag_mdl.pf");
  struct Case {
    std::int16_t num;
    const char* name;
    std::int32_t epochs;
    double first, last;
    std::int32_t first_degree, last_degree;
  };
  const Case cases[] = {
      {0, "none", 0, 0, 0, 0, 0},
      {1, "IGRF-12", 24, 1900, 2015, 10, 13},
      {2, "WMM-2015", 1, 2015, 2015, 12, 12},
      {3, "WMM-2015v2", 1, 2015, 2015, 12, 12},
      {4, "WMM-2020", 1, 2020, 2020, 12, 12},
      {5, "WMM-2025", 1, 2025, 2025, 12, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char name[CG_CAT_NAME_SIZE] = {};
    qor_status s = 0;
    CGmm_num_t_nam(path.c_str(), c.num, name, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_STREQ(name, c.name);
    std::int16_t num = -1;
    CGmm_nam_t_num(path.c_str(), c.name, &num, &s);
    EXPECT_EQ(num, c.num);
    cg_magmdl_info info{};
    std::int32_t n = -1;
    num = -1;
    CGmagmdl_info(path.c_str(), c.name, &num, 1, &info, &n, &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_EQ(num, c.num);
    ASSERT_EQ(n, c.epochs);
    if (n == 0) continue;
    std::vector<double> epochs(n);
    std::vector<std::int32_t> degrees(n);
    std::vector<char> names(n * CG_EPOCH_NAME_SIZE);
    CGepoch_info(path.c_str(), &info, n, epochs.data(), degrees.data(), names.data(), &s);
    ASSERT_EQ(s, CG_S_SUCCESS);
    EXPECT_EQ(epochs.front(), c.first);
    EXPECT_EQ(epochs.back(), c.last);
    EXPECT_EQ(degrees.front(), c.first_degree);
    EXPECT_EQ(degrees.back(), c.last_degree);
    CGepoch_info(path.c_str(), &info, n + 1, epochs.data(), degrees.data(), names.data(), &s);
    EXPECT_EQ(s, CG_E_CAT_NO_ROOM) << "arrays counted for another catalogue";
  }
  std::int16_t num = 7;
  qor_status s = 0;
  CGmm_nam_t_num(path.c_str(), "IGRF-11", &num, &s);
  EXPECT_EQ(s, CG_E_CAT_NO_ENTRY);
  EXPECT_EQ(num, 7);
}

TEST_F(DamagedCatalogue, MagneticEpochsOutOfOrderOrWithoutADegree) {
  const std::string head =
      "qor-pf\t1\ntable\tmag_model\ncolumn\tmm_num\ti32\ncolumn\tmm_name\ttext\t41\n"
      "row\t1\tM\nend\ntable\tmag_epoch\ncolumn\tmm_num\ti32\ncolumn\tepoch\tf64\n"
      "column\tdegree\ti32\ncolumn\tepoch_name\ttext\t33\n";
  const struct {
    const char* rows;
    const char* source;
  } cases[] = {
      {"row\t1\t2000\t10\ta\nrow\t1\t1995\t10\tb\n", "epochs descending"},
      {"row\t1\t2000\t10\ta\nrow\t1\t2000\t10\tb\n", "an epoch twice"},
      {"row\t1\t2000\t0\ta\n", "degree 0"},
      {"row\t1\t2000\t40000\ta\n", "a degree beyond 16 bits"},
      {"row\t1\tinf\t10\ta\n", "an epoch not finite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    write(head + c.rows + "end\nend-of-file\n");
    std::int16_t num = 1;
    cg_magmdl_info info{};
    std::int32_t n = -7;
    qor_status s = 0;
    CGmagmdl_info(path_.c_str(), nullptr, &num, 0, &info, &n, &s);
    EXPECT_EQ(s, CG_E_CAT_DAMAGED);
    EXPECT_EQ(n, -7);
  }
}

// A catalogue lookup in the middle of writing a parameter file leaves the
// library's current file alone (the section writer asks "system.pf" for the
// class while its file is open).
TEST(CatalogueAndCurrentFile, LookupsDoNotDisturbTheOpenFile) {
  char tmpl[] = "/tmp/qor_cat_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string file = std::string(tmpl) + "/named_cs.pf";
  TAB7K3_PF_init();
  ASSERT_EQ(TAB7K3_PF_open(file.c_str()), PF_S_CREATED);
  ASSERT_EQ(TAB7K3_PF_create_elem("mine", "cs", 1), PF_S_SUCCESS);
  char cls[CG_CAT_NAME_SIZE];
  qor_status s = 0;
  CGnum_to_class(cat("system.pf").c_str(), 8, cls, &s);
  ASSERT_EQ(s, CG_S_SUCCESS);
  auto d = prm_desc_text("class_name", cls);
  EXPECT_EQ(TAB7K3_PF_add_param("mine", &d, PF_APPEND), PF_S_SUCCESS);
  EXPECT_EQ(TAB7K3_PF_close(1), PF_S_SUCCESS);
  ASSERT_EQ(TAB7K3_PF_open(file.c_str()), PF_S_SUCCESS);
  char back[CG_CAT_NAME_SIZE];
  EXPECT_EQ(TAB7K3_PF_get_param_value("mine", "class_name", back, sizeof back), PF_S_SUCCESS);
  EXPECT_STREQ(back, cls);
  TAB7K3_PF_close(0);
  ::unlink(file.c_str());
  ::rmdir(tmpl);
}

}  // namespace
