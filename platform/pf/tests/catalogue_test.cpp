// The installed catalogue "datumell.pf" read as the program reads it: through
// the parameter-file library's table operations with its 64- and 52-byte rows.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pf/pf.h"
#include "platform/pf/pf_doc.h"

namespace {

struct ellip_row {
  std::int32_t ellip_num;
  char ellip_name[44];
  double a;
  double f_inv;
};
static_assert(sizeof(ellip_row) == 64 && offsetof(ellip_row, a) == 48);
struct datum_row {
  std::int32_t datum_num;
  char datum_name[44];
  std::int16_t ellip_num;
  char reserved[2];
};
static_assert(sizeof(datum_row) == 52 && offsetof(datum_row, ellip_num) == 48);

const std::string kPfDir = std::string(QOR_TEST_QORDIR) + "/cfg/pf/";

class Datumell : public ::testing::Test {
 protected:
  void SetUp() override {
    TAB7K3_PF_init();
    ASSERT_EQ(TAB7K3_PF_open((kPfDir + "datumell.pf").c_str()), PF_S_SUCCESS);
  }
  void TearDown() override { EXPECT_EQ(TAB7K3_PF_close(0), PF_S_SUCCESS); }

  ellip_row ellipsoid(std::int32_t n) {
    ellip_row r{};
    EXPECT_EQ(TAB7K3_PF_reset_table("ellipsoid"), PF_S_SUCCESS);
    EXPECT_EQ(TAB7K3_PF_get_row_by_value("ellipsoid", 0, "ellip_num", &n, &r, sizeof r),
              PF_S_SUCCESS)
        << n;
    return r;
  }
  datum_row datum(std::int32_t n) {
    datum_row r{};
    EXPECT_EQ(TAB7K3_PF_reset_table("datum"), PF_S_SUCCESS);
    EXPECT_EQ(TAB7K3_PF_get_row_by_value("datum", 0, "datum_num", &n, &r, sizeof r),
              PF_S_SUCCESS)
        << n;
    return r;
  }
};

TEST_F(Datumell, FixedDatumsHaveTheirEllipsoids) {
  struct Case {
    std::int32_t datum;
    const char* name;
    const char* ellipsoid;
    double a, f_inv;
    const char* source;
  };
  // Axes: EPSG ellipsoids 7008, 7019, 7022, 7001, 7004, 7030.
  constexpr Case cases[] = {
      {9, "NAD27", "Clarke 1866", 6378206.4, 294.9786982139, "1927 state plane default"},
      {10, "NAD83", "GRS 1980", 6378137.0, 298.257222101, "1983 state plane default"},
      {6, "NZGD49", "International 1924", 6378388.0, 297.0, "New Zealand map grid default"},
      {11, "OSGB36", "Airy 1830", 6377563.396, 299.3249646, "UK national grid default"},
      {26, "S-JTSK", "Bessel 1841", 6377397.155, 299.1528128, "Krovak default"},
      {1, "WGS 84", "WGS 84", 6378137.0, 298.257223563, "EPSG 6326 on 7030"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    datum_row d = datum(c.datum);
    EXPECT_STREQ(d.datum_name, c.name);
    ellip_row e = ellipsoid(d.ellip_num);
    EXPECT_STREQ(e.ellip_name, c.ellipsoid);
    EXPECT_EQ(e.a, c.a);
    EXPECT_EQ(e.f_inv, c.f_inv);
  }
}

TEST_F(Datumell, FixedEllipsoidsAndDatumZero) {
  EXPECT_STREQ(ellipsoid(21).ellip_name, "User defined");
  ellip_row molodensky = ellipsoid(22);
  EXPECT_STREQ(molodensky.ellip_name, "WGS 84");
  EXPECT_EQ(molodensky.a, 6378137.0);
  EXPECT_STREQ(datum(0).datum_name, "None");
}

TEST_F(Datumell, NamesAreUniqueAndEveryDatumHasItsEllipsoid) {
  for (const char* table : {"ellipsoid", "datum"}) {
    SCOPED_TRACE(table);
    ASSERT_EQ(TAB7K3_PF_reset_table(table), PF_S_SUCCESS);
    ASSERT_EQ(TAB7K3_PF_define_table_search(
                  table, std::strcmp(table, "datum") ? "ellip_name" : "datum_name"),
              PF_S_SUCCESS);
  }
  std::set<std::string> names;
  std::set<std::int32_t> ellipsoids;
  std::string last;
  ellip_row e;
  qor_status s;
  while ((s = TAB7K3_PF_get_next_row("ellipsoid", &e, sizeof e)) == PF_S_SUCCESS) {
    EXPECT_TRUE(names.insert(e.ellip_name).second) << e.ellip_name;
    EXPECT_TRUE(ellipsoids.insert(e.ellip_num).second) << e.ellip_num;
    EXPECT_LE(last, std::string(e.ellip_name));  // the search walks in name order
    last = e.ellip_name;
    if (e.ellip_num != 21) {
      EXPECT_GT(e.a, 6.3e6) << e.ellip_name;
      EXPECT_TRUE(e.f_inv == 0.0 || (e.f_inv > 150 && e.f_inv < 350)) << e.ellip_name;
    }
  }
  EXPECT_EQ(s, PF_S_NO_MORE_ROWS);
  names.clear();
  datum_row d;
  std::int32_t rows = 0;
  while ((s = TAB7K3_PF_get_next_row("datum", &d, sizeof d)) == PF_S_SUCCESS) {
    ++rows;
    EXPECT_TRUE(names.insert(d.datum_name).second) << d.datum_name;
    EXPECT_TRUE(ellipsoids.count(d.ellip_num)) << d.datum_name;
    if (d.datum_num != 0) {
      EXPECT_NE(d.ellip_num, 21) << d.datum_name;
    }
  }
  EXPECT_EQ(s, PF_S_NO_MORE_ROWS);
  std::int32_t count = 0;
  ASSERT_EQ(TAB7K3_PF_inq_num_rows("datum", &count), PF_S_SUCCESS);
  EXPECT_EQ(count, rows);
}

// Every catalogue of the installation parses with the one reader.
TEST(Catalogues, EveryCatalogueParses) {
  for (const char* f :
       {"datumell.pf", "system.pf", "dt.pf", "spcs.pf", "vertdatm.pf", "undulatn.pf"}) {
    SCOPED_TRACE(f);
    pf_doc doc;
    std::string diag;
    EXPECT_EQ(PFload_doc((kPfDir + f).c_str(), doc, nullptr, &diag), PF_S_SUCCESS) << diag;
    EXPECT_FALSE(doc.tables.empty());
  }
}

}  // namespace
