// The datum-transformation section: round trips of every model with extreme
// values under several display formats, hand-edited sections, and a failed
// add that must leave the saved file as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/catalogues.h"
#include "model/coord_text.h"
#include "model/dt_params.h"
#include "model/live_records.h"
#include "model/tests/test_units.h"
#include "storage/dt_load.h"
#include "storage/dt_section.h"
#include "storage/pf_section.h"
#include "storage/section_text.h"
#include "storage/tests/section_test_helpers.h"
#include "storage/tests/storage_fixture.h"

namespace {

// The precisions are coarse, 3 for distances and 4 for angles, so a value that passed through
// display text would lose digits: 1e-9 with three decimals is 0.000. The names are copied
// unchecked and must fit their slots.
cs_fmt_rec format_of(const char* dis, double dis_factor, const char* ang, double ang_factor) {
  cs_fmt_rec f{};
  std::strcpy(f.slot_name[FMT_SLOT_DIS], dis);
  f.slot_factor[FMT_SLOT_DIS] = dis_factor;
  f.dis_prec = 3;
  std::strcpy(f.slot_name[FMT_SLOT_ANG], ang);
  f.slot_factor[FMT_SLOT_ANG] = ang_factor;
  f.ang_prec = 4;
  return f;
}

// Display formats of the live primary while a section is read: the values
// must arrive the same whatever the format (they travel as numbers).
const cs_fmt_rec kFormats[] = {
    format_of("m", 1.0, "rad", 1.0),
    format_of("ft", 0.3048, "deg", 0.017453292519943295),
    format_of("km", 1000.0, "grad", 0.015707963267948967),
    format_of("mi", 1609.344, "sec", 4.84813681109536e-06),
};

// Builds the record through the key-in, so that it starts with the defaults a chosen model gets.
// The name is copied into a cleared buffer of QOR_DT_TEXT_SIZE and must fit it.
dt_rec keyed_model(const char* name) {
  dt_rec r{};
  char text[QOR_DT_TEXT_SIZE] = {};
  std::strcpy(text, name);
  qor_status st = 0;
  QORkey_in_dt_type(text, &r, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS) << name;
  return r;
}

struct round_trip_case {
  const char* source;
  dt_rec rec;
};

// Other tests pick cases by position: 1 is Bursa-Wolf, 6 Molodensky on Clarke 1866 and 10 the
// conformal polynomial in metres. A new case belongs at the end, or those indices must move with
// it.
std::vector<round_trip_case> round_trip_cases() {
  std::vector<round_trip_case> v;
  auto add = [&](const char* source, dt_rec r) { v.push_back({source, r}); };
  add("none", keyed_model("None"));

  dt_rec bw = keyed_model("Bursa-Wolf");
  bw.prm.bw.delta_x = 123456789.12345679;
  bw.prm.bw.delta_y = -987654.3210987654;
  bw.prm.bw.delta_z = 1e-9;
  bw.prm.bw.omega_x = 1e-12;  // 6 micrometres at the Earth's radius
  bw.prm.bw.omega_y = -4.84813681109536e-06;
  bw.prm.bw.omega_z = 1e-6;
  bw.prm.bw.scale_diff = 1.2345678901234567e-6;
  std::strcpy(bw.description, "Tiny rotations, large deltas; \"quoted\"\ttabbed");
  add("Bursa-Wolf: tiny rotations, large deltas", bw);

  dt_rec mre = keyed_model("Multiple Regression Equations");
  char num[QOR_DT_TEXT_SIZE] = "8";
  qor_status st = 0;
  QORkey_in_dt_mre_model(num, &mre, &st);
  std::int16_t zero = 0;
  QORset_dt_direction(&zero, &mre, &st);
  add("multiple regression 8, direction 0", mre);

  for (const char* grid : {"NADCON", "Canadian National Grid", "HARN"}) {
    dt_rec g = keyed_model(grid);
    std::int16_t one = 1;
    QORset_dt_direction(&one, &g, &st);
    add(grid, g);
  }

  dt_rec mol = keyed_model("Standard Molodensky");
  char clarke[QOR_DT_TEXT_SIZE] = "Clarke 1866";
  QORkey_in_dt_ellipsoid(clarke, &mol, &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // One unit in the last place beyond -8: a text with 15 significant digits would read back as
  // plain -8.
  mol.prm.mol.delta_x = -8.0000000000000018;
  mol.prm.mol.delta_y = 160.1234567890123;
  mol.prm.mol.delta_z = 1e8;
  mol.prm.mol.delta_a = -69.4;
  mol.prm.mol.delta_f = -3.7264639e-05;
  add("Molodensky on Clarke 1866", mol);
  dt_rec user = mol;
  // With ELLIPSOID_USER the a and ecc of the section count; for a named ellipsoid the reader puts
  // that ellipsoid's values in their place, as HandEditedModelValues shows.
  user.prm.mol.ellip_num = ELLIPSOID_USER;
  user.prm.mol.a = 6378000.123456789;
  user.prm.mol.ecc = 0.081819190842621486;
  add("Molodensky on the user ellipsoid", user);

  add("complex polynomial without a model chosen", keyed_model("Complex Polynomial"));
  dt_rec cpx = keyed_model("Complex Polynomial");
  char two[QOR_DT_TEXT_SIZE] = "2";
  QORkey_in_dt_cpx_model(two, &cpx, &st);
  std::int16_t one = 1;
  QORset_dt_direction(&one, &cpx, &st);
  add("complex polynomial 2, direction 1", cpx);

  dt_rec con = keyed_model("2-D Conformal Polynomial");
  // Unit 1 has the factor 1, so the key-in's multiplication changes no value and the round trip
  // can be exact; feet are tested apart.
  con.prm.con2.datum_1_units = 1;  // m
  con.prm.con2.datum_2_units = 1;
  con.prm.con2.direction = 1;
  con.prm.con2.x0 = 2000000.0001;
  con.prm.con2.y0 = -0.3048 * 3;
  con.prm.con2.sx = 1.0000001234567891;
  con.prm.con2.sy = 1e-7;
  con.prm.con2.a[0] = 1e-15;
  // The largest double below 1.
  con.prm.con2.a[1] = 0.99999999999999989;
  con.prm.con2.b[2] = -123456.78901234568;
  add("2-D conformal in metres", con);

  dt_rec poly = keyed_model("2-D General Polynomial");
  poly.datum_1_units = 1;
  poly.datum_2_units = 1;
  poly.direction = 1;
  // The powers spread the terms from 0.1 down to about 6e-16 in a and from -2.1336 to about
  // -3.7e10 in b, with a different value in every place so that a swapped term shows.
  for (int i = 0; i < 6; ++i) {
    poly.prm.poly2.a[i] = 0.1 * (i + 1) * std::pow(10.0, -3 * i);
    poly.prm.poly2.b[i] = -0.3048 * (i + 7) * std::pow(10.0, 2 * i);
  }
  poly.prm.poly2.x0 = 1e9 / 3;
  add("2-D polynomial, all six terms", poly);
  return v;
}

// Saves QORprimary and puts it back after the test. Tests aim that global at the member primary_,
// which dies with the fixture, so the restore sits in TearDown, which also runs after a failed
// ASSERT.
class DtSection : public pf_file_test {
 protected:
  void SetUp() override {
    pf_file_test::SetUp();
    saved_primary_ = QORprimary;
  }
  void TearDown() override {
    QORprimary = saved_primary_;
    pf_file_test::TearDown();
  }
  qor_status write_file(const dt_rec& rec) { return save_section(QORwrite_dt_section, rec); }
  qor_status read_file(dt_rec* rec) { return recall_section(QORread_dt_section, kElem, rec); }

  shipped_units units_;
  cs_rec primary_{};
  cs_rec* saved_primary_ = nullptr;
};

TEST_F(DtSection, EveryModelRoundTripsExactlyUnderEveryDisplayFormat) {
  for (const auto& c : round_trip_cases()) {
    SCOPED_TRACE(c.source);
    // want also gets the catalogue data, while the file is written from the unloaded c.rec: the
    // section need not carry that data, since a load after reading must restore it.
    dt_rec want = c.rec;
    qor_status st = 0;
    QORload_dt_model(&want, &st);
    // The load status is kept, not required to be a success, and the record read back must load
    // with the same one.
    const qor_status loaded = st;
    ASSERT_EQ(write_file(c.rec), QOR_S_SUCCESS);
    // One round more than there are formats: the last runs without a primary record.
    for (std::size_t f = 0; f <= std::size(kFormats); ++f) {
      SCOPED_TRACE(f < std::size(kFormats) ? kFormats[f].slot_name[FMT_SLOT_DIS] : "no primary");
      if (f < std::size(kFormats)) {
        primary_.fmt = kFormats[f];
        QORprimary = &primary_;
      } else {
        QORprimary = nullptr;
      }
      dt_rec got = keyed_model("HARN");  // whatever the reader's copy held before
      std::memset(got.description, 'x', sizeof got.description - 1);
      ASSERT_EQ(read_file(&got), QOR_S_SUCCESS);
      QORload_dt_model(&got, &st);
      ASSERT_EQ(st, loaded);
      // Compares every byte, the catalogue data and the space behind the description's NUL
      // included, so nothing left over from the HARN record or its run of x can hide.
      EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
      EXPECT_STREQ(got.description, want.description);
    }
  }
  // What a person sees in the file: numbers as numbers, model 6 and 7 texts
  // in their units, the platform keys after the number.
  dt_rec con = round_trip_cases()[10].rec;
  ASSERT_EQ(write_file(con), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  std::vector<std::string> keys;
  for (const auto& p : e.params) keys.push_back(p.key);
  const std::vector<std::string> want = {
      "class_name", "dt_number", "source_platform", "platform_version", "store_date_time",
      "description", "direction", "datum_1_units", "datum_2_units", "x0", "y0", "sx", "sy",
      "a0", "a1", "a2", "b0", "b1", "b2"};
  // Order counts as well as presence: the checks by index here and in the tests below rely on the
  // six common keys, class_name to description, coming first.
  EXPECT_EQ(keys, want);
  EXPECT_EQ(e.params[0].text, "CGconform2");
  EXPECT_EQ(e.params[7].text, "m");
  EXPECT_EQ(e.params[10].text, "-0.9144000000000001");
}

// In a unit other than the metre, the key-ins of models 6 and 7 multiply the
// number by the unit's factor: a value that is no double times the factor
// cannot come back exactly (the nearest product is one unit in the last
// place away); every other value does, and every text is in that unit.
TEST_F(DtSection, PolynomialValuesInFeetComeBackWithinOneUnitInTheLastPlace) {
  dt_rec poly = keyed_model("2-D General Polynomial");
  poly.datum_1_units = 5;  // ft
  poly.datum_2_units = 5;
  poly.prm.poly2.x0 = 0.3048 * 3;                 // 3 ft
  poly.prm.poly2.y0 = 6561679.790026247 * 0.3048;  // a product of a double and 0.3048
  poly.prm.poly2.a[2] = -0.3048 * 9 * 1e4;        // none is: -27432.000000000004
  poly.prm.poly2.b[4] = 1e-15;
  ASSERT_EQ(write_file(poly), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  EXPECT_EQ(e.params[9].text, "3") << e.params[9].key;
  dt_rec got{};
  ASSERT_EQ(read_file(&got), QOR_S_SUCCESS);
  // Walks the 16 doubles from x0 as one run: x0, y0, sx, sy, then a and b with six each. Index 6
  // is therefore a[2], the value with no exact quotient in feet; a change of that layout would
  // shift the index.
  const double* w = &poly.prm.poly2.x0;
  const double* g = &got.prm.poly2.x0;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    if (i == 6) {
      EXPECT_NE(g[i], w[i]);
      // nextafter steps from the wanted value to the very next double on the side of the one read,
      // so equality means they are neighbours.
      EXPECT_EQ(std::nextafter(w[i], g[i]), g[i]);
    } else {
      EXPECT_EQ(g[i], w[i]);
    }
  }
}

TEST_F(DtSection, BursaWolfKeysAreNumbersWithTheirUnitsAndLimits) {
  ASSERT_EQ(write_file(round_trip_cases()[1].rec), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  // Six common keys and seven parameters; the size must hold before the indices up to 12 are used.
  ASSERT_EQ(e.params.size(), 13u);
  EXPECT_EQ(e.params[1].key, "dt_number");
  EXPECT_EQ(e.params[1].type, PF_TYPE_I16);
  EXPECT_EQ(e.params[1].i_upper, 60);
  EXPECT_EQ(e.params[1].i_lower, -1);
  const char* units[] = {"m", "m", "m", "radians", "radians", "radians", " "};
  for (int i = 0; i < 7; ++i) {
    const pf_param& p = e.params[6 + i];
    EXPECT_EQ(p.type, PF_TYPE_F64) << p.key;
    EXPECT_EQ(p.unit, units[i]) << p.key;
    EXPECT_EQ(p.d_upper, 999999999.0);
    EXPECT_EQ(p.d_lower, -999999999.0);
  }
  // Index 9 is omega_x, after the six common keys and three deltas; 1e-12 is stored unrounded as a
  // number, not as an angle text.
  EXPECT_EQ(e.params[9].d_value, 1e-12);
}

// The reader's texts: the key-in's parse gives back the very double, in the
// display unit where a number times its factor reaches it, else in the base
// unit named after the number; angles without an exponent.
TEST_F(DtSection, ReaderTextsReadBackAsTheSameDouble) {
  const double values[] = {-27432.000000000004, 1e-9, 123456789.12345679, 0.1, 1.0 / 3,
                           -4.84813681109536e-06, 1e-12, 6378137.0};
  int with_unit_word = 0;
  for (const cs_fmt_rec& fmt : kFormats) {
    for (double v : values) {
      SCOPED_TRACE(std::string(fmt.slot_name[FMT_SLOT_DIS]) + " " + std::to_string(v));
      for (std::int16_t slot : {FMT_SLOT_DIS, FMT_SLOT_ANG}) {
        char text[QOR_SECTION_TEXT_SIZE];
        // The return value claims an exact text, and the parse under the same format then checks
        // the claim.
        EXPECT_TRUE(QORexact_slot_text(v, &fmt, slot, text, sizeof text));
        double back = 0;
        qor_status st = 0;
        (slot == FMT_SLOT_DIS ? QORparse_distance : QORparse_angle)(text, &fmt, &back, &st);
        ASSERT_EQ(st, QOR_S_SUCCESS) << text;
        EXPECT_EQ(back, v) << text;
        if (slot == FMT_SLOT_ANG) {
          EXPECT_EQ(std::strchr(text, 'e'), nullptr) << text;
        }
        if (std::strchr(text, ' ')) ++with_unit_word;
      }
    }
  }
  // Guards the test itself: with a count of 0 the fallback to the base unit would never have been
  // tried.
  EXPECT_GT(with_unit_word, 0) << "some values are no product in km, mi, grad or sec";
}

// ---- hand-edited sections ------------------------------------------------------

constexpr const char* kBwKeys =
    "param\ttext\tclass_name\t \tCGbw\n"
    "param\ti16\tdt_number\t \t1\t60\t-1\n"
    "param\ttext\tdescription\t \tby hand\n"
    "param\tf64\tdelta_x\tm\t-87\t999999999\t-999999999\n"
    "param\tf64\tdelta_y\tm\t-98\t999999999\t-999999999\n"
    "param\tf64\tdelta_z\tm\t-121\t999999999\t-999999999\n"
    "param\tf64\tomega_x\tradians\t1e-6\t999999999\t-999999999\n"
    "param\tf64\tomega_y\tradians\t2e-6\t999999999\t-999999999\n"
    "param\tf64\tomega_z\tradians\t3e-6\t999999999\t-999999999\n"
    "param\tf64\tscale_diff\t \t4e-6\t999999999\t-999999999\n";

// Drops the lines that hold the key between two tabs, so a key that is part of a longer one does
// not match. Each line must end in a newline, because the next start is taken as nl + 1.
std::string without(const std::string& lines, const std::string& key) {
  std::string out;
  std::size_t pos = 0;
  while (pos < lines.size()) {
    const std::size_t nl = lines.find('\n', pos);
    const std::string line = lines.substr(pos, nl - pos + 1);
    if (line.find("\t" + key + "\t") == std::string::npos) out += line;
    pos = nl + 1;
  }
  return out;
}
TEST_F(DtSection, HandEditedSections) {
  const std::string bw = kBwKeys;
  struct Case {
    const char* source;
    std::string params;
    qor_status want;
    bool changed;          // the record took the section's model
    double delta_x, delta_y, scale_diff;
  };
  // The cases fix how faults are reported. A key missing in the middle keeps its default and
  // passes silently, a missing last key gives QOR_E_PF_NO_KEY, and a bad value is reported
  // wherever it stands while the other values still arrive. Without a usable class_name, or with
  // class none lacking its number, the record stays as it was.
  const Case cases[] = {
      {"as written", bw, QOR_S_SUCCESS, true, -87, -98, 4e-6},
      {"keys in reverse order", reversed(bw), QOR_S_SUCCESS, true, -87, -98, 4e-6},
      {"unknown keys among them", bw + "param\ttext\tcolour\t \tred\nparam\ti32\tmodel_num\t \t3\t9\t0\n",
       QOR_S_SUCCESS, true, -87, -98, 4e-6},
      {"delta_y missing: its default stays", without(bw, "delta_y"), QOR_S_SUCCESS, true, -87, 0,
       4e-6},
      {"the last key missing", without(bw, "scale_diff"), QOR_E_PF_NO_KEY, true, -87, -98, 0},
      {"delta_x as text", without(bw, "delta_x") + "param\ttext\tdelta_x\t \t-87\n",
       QOR_E_NOT_APPLICABLE, true, 0, -98, 4e-6},
      {"scale_diff -1", without(bw, "scale_diff") + "param\tf64\tscale_diff\t \t-1\t1\t-1\n",
       QOR_E_DT_BW_SCALE, true, -87, -98, 0},
      {"delta_x not finite", without(bw, "delta_x") + "param\tf64\tdelta_x\tm\tnan\t1\t-1\n",
       QOR_E_DT_BW_DX, true, 0, -98, 4e-6},
      {"no class_name", without(bw, "class_name"), QOR_E_PF_NO_KEY, false, 0, 0, 0},
      {"a class dt.pf does not know",
       without(bw, "class_name") + "param\ttext\tclass_name\t \tCGfuture\n", QOR_E_DT_MODEL,
       false, 0, 0, 0},
      {"class none without its number", "param\ttext\tclass_name\t \tnone\n", QOR_E_PF_NO_KEY,
       false, 0, 0, 0},
      {"class_name as a number", without(bw, "class_name") + "param\ti16\tclass_name\t \t1\t1\t0\n",
       QOR_E_NOT_APPLICABLE, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    hand_file(c.params);
    // Starts as another model, so both a change to Bursa-Wolf and an untouched record can be seen.
    dt_rec r = keyed_model("NADCON");
    const dt_rec before = r;
    EXPECT_EQ(read_file(&r), c.want);
    if (!c.changed) {
      EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
      continue;
    }
    EXPECT_EQ(r.model, DT_BURSA_WOLF);
    EXPECT_EQ(r.prm.bw.delta_x, c.delta_x);
    EXPECT_EQ(r.prm.bw.delta_y, c.delta_y);
    // No case edits omega_z: a fault in another key must not stop it from arriving.
    EXPECT_EQ(r.prm.bw.omega_z, 3e-6);
    EXPECT_EQ(r.prm.bw.scale_diff, c.scale_diff);
  }
}

TEST_F(DtSection, HandEditedModelValues) {
  const std::string head = "param\ttext\tdescription\t \t" + std::string(100, 'd') + "\n";
  // Molodensky whose a and ecc were edited: the named ellipsoid's values win.
  hand_file(head +
            "param\ttext\tclass_name\t \tCGmol_std\n"
            "param\tf64\tdelta_x\tm\t-8\t1\t-1\n"
            "param\tf64\ta\tm\t1\t1\t-1\n"
            "param\tf64\tecc\t \t0.5\t1\t-1\n"
            "param\ttext\tellip_name\t \tClarke 1866\n");
  dt_rec r{};
  EXPECT_EQ(read_file(&r), QOR_S_SUCCESS);
  EXPECT_EQ(r.model, DT_MOLODENSKY);
  EXPECT_EQ(r.prm.mol.delta_x, -8.0);
  EXPECT_EQ(r.prm.mol.a, 6378206.4);
  EXPECT_NEAR(r.prm.mol.ecc, 0.0822718542230, 1e-12);
  EXPECT_EQ(std::string(r.description), std::string(79, 'd')) << "cut to 79 characters";

  // The user ellipsoid's values are checked.
  hand_file("param\ttext\tclass_name\t \tCGmol_std\n"
            "param\tf64\ta\tm\t6378000\t1\t-1\n"
            "param\tf64\tecc\t \t1.5\t1\t-1\n"
            "param\ttext\tellip_name\t \tUser defined\n");
  // A fresh record, so nothing of the Clarke 1866 case can pass for a result of this one. An
  // ellipse has an eccentricity below 1, so 1.5 is refused.
  r = dt_rec{};
  EXPECT_EQ(read_file(&r), QOR_E_DT_USER_ELLIPSOID);
  EXPECT_EQ(r.prm.mol.ellip_num, ELLIPSOID_MOLODENSKY) << "the default stays";

  // Model 7 reads a3..b5; model 6 ignores them even when present.
  const std::string poly =
      "param\ttext\tdatum_1_units\t \tm\nparam\ttext\tdatum_2_units\t \tft\n"
      "param\ttext\ta0\t \t10\nparam\ttext\ta3\t \t0.5\nparam\ttext\tb5\t \t-2\n"
      "param\ti16\tdirection\t \t1\t1\t0\n";
  hand_file("param\ttext\tclass_name\t \tCGpoly2deg\n" + poly);
  r = dt_rec{};
  EXPECT_EQ(read_file(&r), QOR_S_SUCCESS);
  // The coefficients take the second datum's unit: 10 ft become 3.048 m, though datum 1 is in
  // metres.
  EXPECT_EQ(r.prm.poly2.a[0], 10 * 0.3048);
  EXPECT_EQ(r.prm.poly2.a[3], 0.5 * 0.3048);
  EXPECT_EQ(r.prm.poly2.b[5], -2 * 0.3048);
  EXPECT_EQ(r.direction, 1);
  hand_file("param\ttext\tclass_name\t \tCGconform2\n" + poly);
  r = dt_rec{};
  EXPECT_EQ(read_file(&r), QOR_E_PF_NO_KEY) << "its last key, b2, is missing";
  const dt_rec fresh = keyed_model("2-D Conformal Polynomial");
  EXPECT_EQ(r.prm.con2.a[0], 10 * 0.3048);
  // b0 to b2 are not in the file, so b must equal that of a freshly chosen model; the b5 line must
  // not reach it.
  EXPECT_EQ(std::memcmp(&r.prm.con2.b, &fresh.prm.con2.b, sizeof r.prm.con2.b), 0);

  // A direction outside 0 and 1 is refused by its setter.
  hand_file("param\ttext\tclass_name\t \tCGnadcon\nparam\ti16\tdirection\t \t2\t1\t0\n");
  r = dt_rec{};
  EXPECT_EQ(read_file(&r), QOR_E_DT_DIR_GRID);
  EXPECT_EQ(r.prm.grid.direction, 0);
}

// ---- a failed add ------------------------------------------------------------------

TEST_F(DtSection, AFailedAddCommitsNothing) {
  const dt_rec old = round_trip_cases()[1].rec;
  ASSERT_EQ(write_file(old), QOR_S_SUCCESS);
  const std::string before = read_whole_file(path_);
  const dt_rec next = round_trip_cases()[6].rec;  // Molodensky: 14 keys
  // Both counters are static so that the hook, which captures nothing, can reach them.
  static int fail_at;
  static int seen;
  // A non-zero return makes one add fail. seen counts the adds of one write from 0, so fail_at = 3
  // breaks the fourth key.
  PFio().before_add = [](const char*, const char*) { return seen++ == fail_at ? 1 : 0; };
  // The 14 keys give positions 0 to 13; whichever fails, the write must end with the same status
  // and the file keep its old bytes, so nothing may be committed before the section is whole.
  for (fail_at = 0; fail_at < 14; ++fail_at) {
    SCOPED_TRACE(fail_at);
    // The count restarts for each write, so that fail_at means a position in this section.
    seen = 0;
    EXPECT_EQ(write_file(next), QOR_E_SECTION_ADD);
    EXPECT_EQ(read_whole_file(path_), before);
  }
  fail_at = 14;  // past the last key: the section is whole
  seen = 0;
  EXPECT_EQ(write_file(next), QOR_S_SUCCESS);
  EXPECT_NE(read_whole_file(path_), before);
  // The hook table is global, so the failing hook must go before the next write or test.
  PFio_reset();

  // A lookup that fails adds nothing (no QORDIR: no class).
  ASSERT_EQ(write_file(old), QOR_S_SUCCESS);
  // Taken again after the rewrite, as the file carries its writing time and need not equal the
  // earlier bytes.
  const std::string again = read_whole_file(path_);
  scratch_qordir q;
  unsetenv("QORDIR");
  EXPECT_EQ(write_file(next), QOR_E_NO_QORDIR);
  EXPECT_EQ(read_whole_file(path_), again);
}

// A writer killed in the middle of its commit: before the new file is in
// place the saved section is the old one, byte for byte; after the rename it
// is the new one. The child process dies by SIGKILL inside the call named.
TEST_F(DtSection, AWriterKilledDuringItsCommitLeavesOneWholeFile) {
  const dt_rec old = round_trip_cases()[1].rec;
  const dt_rec next = round_trip_cases()[6].rec;
  // The finished new file is written first for its size, the measure for the case where the rename
  // got through.
  ASSERT_EQ(write_file(next), QOR_S_SUCCESS);
  const std::string after = read_whole_file(path_);
  // The steps in the order of the commit: write the temporary file, sync it, rename it over the
  // old one, sync the folder. The rename is the point where the new section takes effect.
  enum class at { write, fsync, rename, folder_sync };
  struct Case {
    at when;
    bool new_file;
    const char* source;
  };
  const Case cases[] = {
      {at::write, false, "half the new file written"},
      {at::fsync, false, "written, not yet synced"},
      {at::rename, false, "synced, not yet renamed"},
      {at::folder_sync, true, "renamed, the folder not yet synced"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // Read back right after writing: the file carries its writing time.
    ASSERT_EQ(write_file(old), QOR_S_SUCCESS);
    const std::string before = read_whole_file(path_);
    // The child has its own copy of memory, so the hooks set there leave the parent's table alone,
    // while both see the same files on disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      static at when;
      when = c.when;
      pf_io_table& io = PFio();
      // Half the bytes go out before the kill, leaving a torn temporary file. SIGKILL cannot be
      // caught and lets no clean-up run.
      io.write = [](int fd, const void* buf, size_t n) -> ssize_t {
        if (when == at::write) {
          ::write(fd, buf, n / 2);
          ::raise(SIGKILL);
        }
        return ::write(fd, buf, n);
      };
      // One hook serves file and folder syncs, so fstat tells them apart. The kill comes before
      // the real fsync.
      io.fsync = [](int fd) {
        struct stat st;
        const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
        if ((when == at::fsync && !folder) || (when == at::folder_sync && folder)) ::raise(SIGKILL);
        return ::fsync(fd);
      };
      io.rename = [](const char* from, const char* to) {
        if (when == at::rename) ::raise(SIGKILL);
        return ::rename(from, to);
      };
      write_file(next);
      ::_exit(0);  // not reached: the commit kills the child
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    // A child that ends by _exit(0) fails here, so passing proves that the chosen step was reached
    // and killed it.
    ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL);
    const std::string now = read_whole_file(path_);
    if (c.new_file) {
      // The new file differs from the one written before only in its date.
      EXPECT_EQ(now.size(), after.size());
      dt_rec got{};
      EXPECT_EQ(read_file(&got), QOR_S_SUCCESS);
      EXPECT_EQ(got.model, DT_MOLODENSKY);
    } else {
      EXPECT_EQ(now, before);
    }
    // The names are collected and the folder is closed before the first unlink, so it is not
    // changed while being read. Leftovers would otherwise carry over into the next case.
    for (const auto& name : [&] {
           std::vector<std::string> v;
           if (DIR* d = ::opendir(dir_.c_str())) {
             while (dirent* e = ::readdir(d))
               if (std::strstr(e->d_name, ".tmp.")) v.push_back(e->d_name);
             ::closedir(d);
           }
           return v;
         }())
      ::unlink((dir_ + "/" + name).c_str());  // what the killed writer left beside it
  }
}

}  // namespace
