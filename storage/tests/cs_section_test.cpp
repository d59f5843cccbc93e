// The coordinate-system section: a round trip of every cs_type, the keys a
// person sees, hand-edited sections, and a writer that fails before it adds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine/proj_engine.h"
#include "model/catalogues.h"
#include "platform/cg/cg_cat.h"
#include "model/cs_types.h"
#include "model/fmt_unit.h"
#include "model/oblique_params.h"
#include "model/origin_params.h"
#include "model/persp_params.h"
#include "model/projection_select.h"
#include "model/som_params.h"
#include "model/sphere_params.h"
#include "model/tests/test_units.h"
#include "storage/cs_section.h"
#include "storage/pf_section.h"
#include "storage/tests/section_test_helpers.h"
#include "storage/tests/storage_fixture.h"

namespace {

// Radians per degree. The records keep angles in radians, so an edited longitude of 93:30:36 west
// is expected back as -93.51 * kDeg.
constexpr double kDeg = 0.017453292519943295;

// A record of a 3-D design on GRS 1980 whose display format shows little:
// degrees as d:m:s with 2 decimals, feet with 1; what the section saves must
// not depend on it.
cs_rec base_record() {
  // Starts from zeros, so the fields that nothing below sets have the same value in each record
  // built here. The tests compare records byte by byte and depend on that.
  cs_rec r{};
  r.dgn_hdr_info.is_3d = 1;
  r.map_scale = 1.0;
  slot_unit(r.fmt, FMT_SLOT_GEO, "deg");
  slot_unit(r.fmt, FMT_SLOT_PROJ, "ft");
  slot_unit(r.fmt, FMT_SLOT_HGT, "m");
  slot_unit(r.fmt, FMT_SLOT_XYZ, "km");
  slot_unit(r.fmt, FMT_SLOT_DIS, "m");
  slot_unit(r.fmt, FMT_SLOT_ANG, "grad");
  slot_unit(r.fmt, FMT_SLOT_AREA, "ha");
  slot_unit(r.fmt, FMT_SLOT_VOL, "m3");
  // Bit 0 is the order and the bits above it hold the angle style: 1 | (3 << 1) = 7, the value the
  // key test expects to find in the file as geo_order.
  r.fmt.geo_order = 1 | (3 << 1);  // longitude first, d:m:s with hemisphere
  r.fmt.geo_prec = 2;
  r.fmt.proj_order = 1;
  r.fmt.proj_prec = 1;
  r.fmt.hgt_prec = 1;
  r.fmt.xyz_prec = 2;
  r.fmt.dis_prec = 1;
  r.fmt.ang_prec = 2;
  r.fmt.area_prec = 3;
  r.fmt.vol_prec = 4;
  r.fmt.pap_dis_prec = 5;
  r.fmt.dsply_hgt = 1;
  // Asks for plain success, where other calls accept whatever qor_ok passes. A failure here is
  // recorded against the running test, but the record is still returned.
  EXPECT_EQ(key(QORkey_in_ellipsoid, "10", &r), QOR_S_SUCCESS);
  EXPECT_EQ(key(QORkey_in_undl_model, "0", &r), QOR_S_SUCCESS);
  return r;
}

// The offsets where two records differ, as "offset: a / b" lines (doubles
// at their 8-byte slots, other bytes one by one).
// With `close`, doubles within 1e-8 (plus 1e-12 relative) of each other and
// angles that differ by a turn pass too: the perspective's centre and
// attitude go through frame conversions on their way.
bool close_doubles(double u, double v) {
  // The tolerance grows with the value: at 500000 it is 1e-8 + 5e-7, about half a micrometre for a
  // length in metres. A NaN on either side fails both comparisons, so it is reported as a
  // difference.
  if (std::fabs(u - v) <= 1e-8 + 1e-12 * std::fabs(u)) return true;
  // std::remainder takes the difference to the nearest multiple of a turn, so -pi against pi gives
  // a difference of 2 pi and a remainder of zero.
  return std::fabs(std::remainder(u - v, 2 * std::numbers::pi)) <= 1e-12;
}
std::string differences(const cs_rec& a, const cs_rec& b, bool close = false) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  std::string out;
  // Moves in whole 8-byte slots, so the size of cs_rec has to be a multiple of 8 or the last
  // memcmp would read past the end. Alignment of its double fields to 8 bytes gives it that size.
  for (std::size_t off = 0; off < sizeof(cs_rec); off += 8) {
    // Compares bits, not values: 0.0 and -0.0 count as different, two NaNs with the same bits as
    // equal, and integers and text are covered by the same test.
    if (std::memcmp(x + off, y + off, 8) == 0) continue;
    double u, v;
    // Copied out because a slot may hold text or several small integers as well as a double. For
    // those the two numbers printed mean nothing, and the list of bytes that follows is the part
    // to read.
    std::memcpy(&u, x + off, 8);
    std::memcpy(&v, y + off, 8);
    if (close && close_doubles(u, v)) continue;
    char line[160];
    // 17 significant digits are enough to tell any two different doubles apart, so a difference in
    // the last bit still shows in the message.
    std::snprintf(line, sizeof line, "%zu: %.17g / %.17g (bytes", off, u, v);
    out += line;
    for (int i = 0; i < 8; ++i)
      if (x[off + i] != y[off + i]) {
        // Offsets here count from the start of the record, not of the slot, so a short field that
        // shares its slot with others can be found from the struct's layout.
        std::snprintf(line, sizeof line, " %zu:%02x/%02x", off + i, x[off + i], y[off + i]);
        out += line;
      }
    out += ")\n";
  }
  // Empty when nothing differs. Callers compare the result with "" rather than test a flag, so
  // that a failing test prints the offsets itself.
  return out;
}

// A system of each type with values away from its defaults wherever the type
// takes them.
struct system_case {
  std::int16_t cs_type;
  // Goes into the trace together with the type number, since several cases share one cs_type.
  std::string what;
  cs_rec rec;
};

// Types whose origin, false origin and scale factor the section does not
// hold (17, 18, 49), or takes from their zone, hemisphere or satellite.
bool origin_saved(std::int16_t t) {
  return t != CS_TYPE_GEOCENTRIC && t != CS_TYPE_GEOGRAPHIC && t != CS_TYPE_KROVAK &&
         t != CS_TYPE_UPS && t != CS_TYPE_GAUSS_KRUGER && t != CS_TYPE_SOM_SATELLITE;
}

// The statuses are ignored on purpose, because one list of keys is tried on types that do not all
// take the same ones. The Greenwich offset comes before the early return, so it is keyed for every
// type, also for those without a saved origin.
void vary(cs_rec& r) {
  key(QORkey_in_grnwich_offset, "2.3372291666666667 deg", &r);
  // A changed origin on these types would not come back from the section, and the exact comparison
  // after the round trip would then fail.
  if (!origin_saved(r.cs_type)) return;
  // These values have far more digits than the display precisions in base_record show. A writer
  // that rounded its texts to the display format would therefore lose digits and fail the round
  // trip.
  key(QORkey_in_lon0, "-93.123456789012 deg", &r);
  key(QORkey_in_lat0, "41.9876543210987 deg", &r);
  key(QORkey_in_false_east, "500000.123456789 m", &r);
  key(QORkey_in_false_north, "-1234567.0987654321 m", &r);
  key(QORkey_in_srf, "0.99987654321", &r);
}

// Dependent values as the model's routines keep them after a change (the
// selection leaves some as they were): the sphere's radius by its model, the
// Gaussian latitude of type 37 by its parallels, the period ratio of type 47.
void settle(cs_rec& r) {
  char t[8];
  std::snprintf(t, sizeof t, "%d", r.spher_model);
  // Keys the model the record already has, only to have the radius worked out again for the
  // present ellipsoid and latitude. A keyed radius is left out, as it was given directly and
  // depends on nothing.
  if (r.spher_model != SPHER_MODEL_KEYED) EXPECT_TRUE(qor_ok(key(QORkey_in_spher_model, t, &r)));
  qor_status st = 0;
  // Hands the setter the value the record already holds. The value stays the same, and the call is
  // made for the dependent latitude that the setter brings up to date. The period ratio on the
  // next line is treated the same way.
  if (r.cs_type == CS_TYPE_OBLIQUE_LAMBERT) QORset_dstp1(r.prj.olam.dstp1, &r, &st);
  if (r.cs_type == CS_TYPE_SOM) QORset_som_p2(r.type_prm.som.P2, &r, &st);
}

// Builds one varied case for each cs_type first, so that a newly added type is covered as soon as
// CS_TYPE_LAST moves, then the named cases for forms and settings that a plain selection does not
// reach.
std::vector<system_case> system_cases() {
  std::vector<system_case> v;
  for (std::int16_t t = CS_TYPE_FIRST; t <= CS_TYPE_LAST; ++t) {
    cs_rec r = base_record();
    char number[8];
    std::snprintf(number, sizeof number, "%d", t);
    EXPECT_TRUE(qor_ok(key(QORkey_in_projection, number, &r))) << t;
    EXPECT_EQ(r.cs_type, t);
    vary(r);
    settle(r);
    // A parameter line in the file has tabs between its fields, so the tab and the quotes in this
    // text check that the writer and the reader keep them as part of the value.
    std::snprintf(r.description, sizeof r.description, "type %d, \"quoted\"\ttabbed", t);
    v.push_back({t, "varied", r});
  }
  // The other forms, zones and hemispheres, and the datum and height settings.
  auto add = [&](std::int16_t t, const char* what, auto&& change) {
    // The order matters: the projection is selected first, vary then moves the common values,
    // change may override any of them, and settle comes last because the dependent values must
    // follow the final ones.
    cs_rec r = base_record();
    char number[8];
    std::snprintf(number, sizeof number, "%d", t);
    EXPECT_TRUE(qor_ok(key(QORkey_in_projection, number, &r))) << t;
    vary(r);
    change(r);
    settle(r);
    v.push_back({t, what, r});
  };
  // Prints a failing status in hexadecimal.
  auto ok = [](qor_status st) { EXPECT_TRUE(qor_ok(st)) << std::hex << st; };
  // Type 1 is given either by its latitude of true scale or by its scale factor, and only the
  // value of the chosen form is read back. Each form therefore has its own case.
  add(1, "latitude of true scale", [&](cs_rec& r) { ok(key(QORkey_in_lat_t_s, "33.3 deg", &r)); });
  add(1, "scale factor", [&](cs_rec& r) { ok(key(QORkey_in_srf, "0.9876", &r)); });
  add(3, "latitude of true scale", [&](cs_rec& r) { ok(key(QORkey_in_lat_t_s, "71 deg", &r)); });
  add(4, "scale factor", [&](cs_rec& r) { ok(key(QORkey_in_srf, "0.994", &r)); });
  add(8, "zone 33 south", [&](cs_rec& r) {
    ok(key(QORkey_in_zone, "33", &r));
    ok(key(QORkey_in_hemisphere, "South", &r));
  });
  add(10, "Lambert zone", [&](cs_rec& r) { ok(key(QORkey_in_zone, "401", &r)); });
  add(10, "oblique zone", [&](cs_rec& r) { ok(key(QORkey_in_zone, "5001", &r)); });
  add(21, "oblique zone", [&](cs_rec& r) { ok(key(QORkey_in_zone, "5001", &r)); });
  add(13, "two points", [&](cs_rec& r) {
    ok(key(QORkey_in_pt1_lon, "-100.25 deg", &r));
    ok(key(QORkey_in_pt1_lat, "40.5 deg", &r));
    ok(key(QORkey_in_pt2_lon, "-95.125 deg", &r));
    ok(key(QORkey_in_pt2_lat, "42.0625 deg", &r));
    ok(key(QORkey_in_latcp, "41.1 deg", &r));
  });
  add(13, "azimuth", [&](cs_rec& r) {
    ok(key(QORkey_in_pt1_lon, "-100.25 deg", &r));
    ok(key(QORkey_in_pt1_lat, "40.5 deg", &r));
    ok(key(QORkey_in_azimuth, "33.3333 deg", &r));
  });
  // Overrides the latitude of origin of about 41.99 degrees that vary keyed, which makes the
  // system polar. The next case of type 22 leaves that latitude alone and is oblique for that
  // reason.
  add(22, "polar, latitude of true scale", [&](cs_rec& r) {
    ok(key(QORkey_in_lat0, "90 deg", &r));
    ok(key(QORkey_in_lat_t_s, "75 deg", &r));
  });
  add(22, "oblique, standard circle", [&](cs_rec& r) { ok(key(QORkey_in_lat_t_s, "2.5 deg", &r)); });
  add(32, "two points", [&](cs_rec& r) {
    ok(key(QORkey_in_input_type, "2", &r));
    ok(key(QORkey_in_pt1_lon, "-93.2 deg", &r));
    ok(key(QORkey_in_pt1_lat, "41.95 deg", &r));
    ok(key(QORkey_in_pt1_h, "312.25 m", &r));
    ok(key(QORkey_in_pt2_lon, "-93.0 deg", &r));
    ok(key(QORkey_in_pt2_lat, "42.0 deg", &r));
    ok(key(QORkey_in_pt2_h, "280.5 m", &r));
  });
  add(32, "azimuth", [&](cs_rec& r) {
    ok(key(QORkey_in_lsr_h0, "301.7 m", &r));
    ok(key(QORkey_in_azimuth, "12.5 deg", &r));
  });
  add(33, "south", [&](cs_rec& r) { ok(key(QORkey_in_hemisphere, "S", &r)); });
  add(35, "azimuth", [&](cs_rec& r) { ok(key(QORkey_in_azimuth, "53.31582047 deg", &r)); });
  add(37, "azimuth", [&](cs_rec& r) {
    ok(key(QORkey_in_input_type, "1", &r));
    ok(key(QORkey_in_azimuth, "20.5 deg", &r));
    // settle runs after this and sets the same dstp1 once more, so the Gaussian latitude saved
    // with the record belongs to -2.5 degrees and not to the default.
    ok(key(QORkey_in_dstp1, "-2.5 deg", &r));
  });
  add(37, "point", [&](cs_rec& r) {
    ok(key(QORkey_in_input_type, "0", &r));
    ok(key(QORkey_in_pt1_lon, "-90 deg", &r));
    ok(key(QORkey_in_pt1_lat, "45 deg", &r));
  });
  add(38, "with azimuth", [&](cs_rec& r) {
    ok(key(QORkey_in_pt1_lon, "-100 deg", &r));
    ok(key(QORkey_in_pt1_lat, "40 deg", &r));
    ok(key(QORkey_in_pt2_lon, "-90 deg", &r));
    ok(key(QORkey_in_pt2_lat, "42 deg", &r));
    ok(key(QORkey_in_pt3_lon, "-95 deg", &r));
    ok(key(QORkey_in_pt3_lat, "35 deg", &r));
    ok(key(QORkey_in_input_type, "1", &r));
    ok(key(QORkey_in_azimuth, "7.5 deg", &r));
  });
  add(43, "zone 3", [&](cs_rec& r) { ok(key(QORkey_in_zone, "3", &r)); });
  add(47, "orbit", [&](cs_rec& r) {
    ok(key(QORkey_in_hemisphere, "South", &r));
    ok(key(QORkey_in_som_a_orbit, "7285000.5 m", &r));
    ok(key(QORkey_in_som_e_orbit, "0.0001", &r));
    ok(key(QORkey_in_som_incl, "98.2 deg", &r));
    ok(key(QORkey_in_som_p2byp1, "0.0686", &r));
    ok(key(QORkey_in_som_fourier, "7", &r));
  });
  // vary leaves the origin of this type alone, since it follows from the satellite. These three
  // keys are what sets the case apart from the plain one.
  add(48, "satellite 2, path 20, row 30", [&](cs_rec& r) {
    ok(key(QORkey_in_som_satellite, "2", &r));
    ok(key(QORkey_in_som_path, "20", &r));
    ok(key(QORkey_in_som_row, "30", &r));
  });
  add(6, "datum", [&](cs_rec& r) { ok(key(QORkey_in_datum, "3", &r)); });
  add(6, "user ellipsoid", [&](cs_rec& r) {
    ok(key(QORkey_in_ellipsoid, "21", &r));
    // The ellipsoid is selected first and its axis and eccentricity are then written straight into
    // the record, so they are the last values set before the dependent ones are settled.
    r.a = 6378000.5;
    qor_status st = 0;
    QORfinv_to_ecc(300.25, &r.ecc, &r.ecc_sq, &st);
  });
  add(6, "user ellipsoid from its eccentricity", [&](cs_rec& r) {
    ok(key(QORkey_in_ellipsoid, "21", &r));
    // Here the eccentricity is the given number, and its inverse flattening, about 302.57, is no
    // short decimal. The section holds both and the reader prefers f_inv, so this case checks that
    // the eccentricity still returns to the last bit.
    r.ecc = 0.0812345678901234;
    r.ecc_sq = r.ecc * r.ecc;
  });
  add(20, "keyed sphere", [&](cs_rec& r) {
    ok(key(QORkey_in_spher_model, "4", &r));
    ok(key(QORkey_in_sphere_radius, "6371000.125 m", &r));
  });
  add(25, "Gaussian sphere", [&](cs_rec& r) {
    // The radius of this model depends on the latitude keyed on the next line. settle keys the
    // model again afterwards, so that the two agree in the saved record.
    ok(key(QORkey_in_spher_model, "3", &r));
    ok(key(QORkey_in_gauss_lat, "47.25 deg", &r));
  });
  add(6, "constant undulation, vertical datum", [&](cs_rec& r) {
    ok(key(QORkey_in_undl_model, "1", &r));
    ok(key(QORkey_in_undl_const, "-28.375 m", &r));
    ok(key(QORkey_in_vd, "2", &r));
    r.heights_type = 1;
  });
  add(6, "geoid grid", [&](cs_rec& r) { ok(key(QORkey_in_undl_model, "2", &r)); });
  add(6, "EGM96 grid", [&](cs_rec& r) { ok(key(QORkey_in_undl_model, "3", &r)); });
  // Goes through the 3 x 2 x 2 = 12 combinations of reference frame, orientation and plane
  // location. The label carries the three digits: "perspective 201" is frame 2, orientation 0,
  // plane 1.
  for (std::int16_t ref = 0; ref <= 2; ++ref)
    for (std::int16_t orient = 0; orient <= 1; ++orient)
      for (std::int16_t plane = 0; plane <= 1; ++plane) {
        const std::string what = "perspective " + std::to_string(ref) + std::to_string(orient) +
                                 std::to_string(plane);
        // The lambda refers to the loop variables by reference. That works because add calls it
        // before returning and copies the label and the record into the vector.
        add(40, what.c_str(), [&](cs_rec& r) {
          // The origin of the local horizontal frame is saved with that frame.
          if (ref == 2) {
            ok(key(QORkey_in_pt1_lon, "-93.2 deg", &r));
            ok(key(QORkey_in_pt1_lat, "41.95 deg", &r));
            ok(key(QORkey_in_pt1_h, "250 m", &r));
          }
          ok(key(QORkey_in_persp_hpcentr, "3500.25 m", &r));
          ok(key(QORkey_in_persp_foc_lgh, "0.1524 m", &r));
          ok(key(QORkey_in_persp_tilt, "2.5 deg", &r));
          ok(key(QORkey_in_persp_swing, "-178.25 deg", &r));
          ok(key(QORkey_in_persp_az_up_tilt, "33.5 deg", &r));
          // The setters take a pointer, so each gets a copy of the loop variable. Whatever they do
          // to it, the loop's own counter is not touched.
          std::int16_t v = ref;
          qor_status st = 0;
          QORset_persp_ref_cs_type(&v, &r, &st);
          ok(st);
          v = orient;
          QORset_persp_ang_orient_type(&v, &r, &st);
          ok(st);
          v = plane;
          QORset_persp_plane_loc_type(&v, &r, &st);
          ok(st);
        });
      }
  return v;
}

// Saves and recalls one element, kElem, through the real section writer and reader. GoogleTest
// makes a new fixture for each test, so units_ lives exactly as long as the test that uses it.
class CsSection : public pf_file_test {
 protected:
  qor_status write_file(const cs_rec& rec) { return save_section(QORwrite_cs_section, rec); }
  qor_status read_file(cs_rec* rec) { return recall_section(QORread_cs_section, kElem, rec); }
  shipped_units units_;
};

TEST_F(CsSection, EveryTypeRoundTripsExactly) {
  for (const system_case& c : system_cases()) {
    SCOPED_TRACE("cs_type " + std::to_string(c.cs_type) + " " + c.what);
    // Stops the whole test when a write or a read fails, since the file would then still hold an
    // earlier case and the comparisons would say nothing about this one.
    ASSERT_EQ(write_file(c.rec), QOR_S_SUCCESS);
    // Reads into a fresh record, not into a copy of the written one, so a key the reader skips
    // shows up as a difference. What the section does not carry, such as the 3-D flag, has to
    // match through base_record.
    cs_rec got = base_record();
    ASSERT_EQ(read_file(&got), QOR_S_SUCCESS);
    // Constants the engine derives are compared as it computes them.
    // (types 7, 9 and 16 have none).
    cs_rec want = c.rec, back = got;
    qor_status st1 = 0, st2 = 0;
    // The constants are worked out on copies of both records, so a difference in the saved values
    // also shows in what follows from them. If the calculation fails, the records are compared as
    // they were saved and read, and the two statuses must still agree.
    QORcalc_cs_constants(&want, QOR_CONST_SECONDARY, &st1);
    QORcalc_cs_constants(&back, QOR_CONST_SECONDARY, &st2);
    EXPECT_EQ(st1, st2);
    // Only the perspective gets the tolerance of close_doubles; each other type has to match bit
    // for bit.
    const bool persp = c.cs_type == CS_TYPE_PERSPECTIVE;
    if (qor_ok(st1) && qor_ok(st2))
      EXPECT_EQ(differences(back, want, persp), "");
    else
      EXPECT_EQ(differences(got, c.rec), "");
  }
}

}  // namespace

namespace {

// The keys as a person sees them in the file: texts in the display unit
// with their unit word, numbers as numbers, in the groups' order.
TEST_F(CsSection, KeysAreWrittenInOrderWithTheirUnitsAndLimits) {
  cs_rec r = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "8", &r)));
  ASSERT_TRUE(qor_ok(key(QORkey_in_zone, "15", &r)));
  ASSERT_TRUE(qor_ok(key(QORkey_in_datum, "1", &r)));
  ASSERT_EQ(write_file(r), QOR_S_SUCCESS);
  const pf_element e = element_on_disk(kElem);
  std::vector<std::string> keys;
  for (const auto& p : e.params) keys.push_back(p.key);
  const std::vector<std::string> want = {
      "class_name", "cs_number", "source_platform", "platform_version", "store_date_time",
      "description", "geo_units", "hgt_units", "xyz_units", "dis_units", "ang_units",
      "area_units", "vol_units", "geo_order", "geo_prec", "proj_order", "proj_prec", "hgt_prec",
      "dsply_hgt", "xyz_prec", "dis_prec", "pap_dis_prec", "ang_prec", "area_prec", "vol_prec",
      "datum_name", "ellipsoid", "gauss_lat", "grnwich_offset", "v_datum_name", "a", "f",
      "f_inv", "ecc", "b", "R", "spher_model", "heights_type", "undul_attached",
      "undul_class_name", "undul_number", "undul_inp_type", "proj_units", "lon0", "lat0",
      "false_east", "false_north", "srf", "utm_zone", "utm_hemi"};
  // Compares the complete list, so a key that is missing, added or moved fails, and so does a
  // change in the order of the groups.
  EXPECT_EQ(keys, want);
  // Returns a copy. A key that is not there is recorded as a failure and gives an empty parameter,
  // so the remaining checks still run.
  auto param = [&](const char* k) {
    for (const auto& p : e.params)
      if (p.key == k) return p;
    ADD_FAILURE() << k;
    return pf_param{};
  };
  EXPECT_EQ(param("class_name").text, "CGutm");
  EXPECT_EQ(param("cs_number").i_value, 8);
  EXPECT_EQ(param("cs_number").i_upper, 60);
  EXPECT_EQ(param("cs_number").i_lower, -1);
  EXPECT_EQ(param("source_platform").text, "QOR");
  EXPECT_EQ(param("platform_version").text, "04.00.02.00");
  EXPECT_EQ(param("geo_units").text, "deg");
  EXPECT_EQ(param("geo_order").i_value, 7);
  EXPECT_EQ(param("geo_prec").i_upper, 16);
  EXPECT_EQ(param("datum_name").text, "WGS 84");
  EXPECT_EQ(param("ellipsoid").text, "WGS 84");
  EXPECT_EQ(param("a").unit, "m");
  EXPECT_EQ(param("a").d_value, 6378137.0);
  EXPECT_EQ(param("a").d_upper, 9999999.0);
  // f_inv and b are worked out from the record and so have a tolerance, while a and srf must match
  // exactly. With these numbers b = 6378137 - 6378137 / 298.257223563, which is 6356752.314245.
  EXPECT_NEAR(param("f_inv").d_value, 298.257223563, 1e-9);
  EXPECT_NEAR(param("b").d_value, 6356752.314245, 1e-6);
  EXPECT_EQ(param("undul_class_name").text, "none");
  EXPECT_EQ(param("undul_inp_type").i_value, -1);
  EXPECT_EQ(param("proj_units").text, "ft");
  // Exact texts in the display units: the shortest numbers whose products
  // with the units' factors are the saved doubles.
  EXPECT_EQ(param("lon0").text, "-92.99999999999999 deg");  // the zone's -93 degrees in radians
  // The zone's 500000 m divided by 0.3048 m to the foot. The record displays feet with one
  // decimal, so the long text also shows that proj_prec does not round what is saved.
  EXPECT_EQ(param("false_east").text, "1640419.9475065616 ft");
  EXPECT_EQ(param("srf").type, PF_TYPE_F64);
  EXPECT_EQ(param("srf").d_value, 0.9996);
  EXPECT_EQ(param("srf").d_upper, 999.0);
  EXPECT_EQ(param("utm_zone").i_value, 15);
  EXPECT_EQ(param("utm_zone").i_upper, 60);
  EXPECT_EQ(param("utm_hemi").i_value, 0);

  // Geographic, geocentric and Krovak systems end with the height keys.
  for (const char* t : {"17", "18", "49"}) {
    cs_rec g = base_record();
    ASSERT_TRUE(qor_ok(key(QORkey_in_projection, t, &g)));
    ASSERT_EQ(write_file(g), QOR_S_SUCCESS);
    EXPECT_EQ(element_on_disk(kElem).params.back().key, "undul_inp_type") << t;
  }
}

// ---- hand-edited sections -----------------------------------------------------------

TEST_F(CsSection, HandEditedSections) {
  // A transverse Mercator on the user ellipsoid with a constant undulation.
  cs_rec saved = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "6", &saved)));
  vary(saved);
  ASSERT_TRUE(qor_ok(key(QORkey_in_ellipsoid, "21", &saved)));
  saved.a = 6378000.5;
  qor_status st = 0;
  QORfinv_to_ecc(300.25, &saved.ecc, &saved.ecc_sq, &st);
  ASSERT_TRUE(qor_ok(key(QORkey_in_undl_model, "1", &saved)));
  ASSERT_TRUE(qor_ok(key(QORkey_in_undl_const, "12.5 m", &saved)));
  settle(saved);
  ASSERT_EQ(write_file(saved), QOR_S_SUCCESS);
  // The cases below start from lines the real writer produced, so each differs from a valid
  // section only by its own edit.
  const std::string lines = param_lines(read_whole_file(path_));
  // Selected like the saved record but with default origin and the ellipsoid of base_record. A
  // refused section must leave exactly this, and a value that was read can be told from one left
  // alone.
  cs_rec start = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "6", &start)));

  struct Case {
    const char* source;
    std::string params;
    qor_status want;  // on failure the record stays as it was
    // A plain function pointer, so the lambdas below cannot capture; that is why the saved record
    // is passed in. Null marks a case that must be refused.
    void (*check)(const cs_rec& got, const cs_rec& saved);
  };
  auto same = [](const cs_rec& got, const cs_rec& s) { EXPECT_EQ(differences(got, s), ""); };
  // edited drops the key's line when given two arguments and replaces it when given three.
  // i16_line takes the value, then the upper and the lower limit: cs_number 6 goes in with 60 and
  // -1, the limits the writer uses. The geo_order case writes 9 << 1 = 18, which is bit 0 clear
  // and style 9 above it. The description of 100 characters is accepted and comes back as its
  // first 79.
  const Case cases[] = {
      {"as written", lines, QOR_S_SUCCESS, same},
      {"keys in reverse order", reversed(lines), QOR_S_SUCCESS, same},
      {"unknown keys among them", lines + text_line("colour", "red") + "\n", QOR_S_SUCCESS, same},
      {"lon0 missing: the type's default", edited(lines, "lon0"), QOR_S_SUCCESS,
       [](const cs_rec& g, const cs_rec&) { EXPECT_EQ(g.lon0, 0.0); }},
      {"lon0 in d:m:s with a hemisphere",
       edited(lines, "lon0", text_line("lon0", "93:30:36W deg")), QOR_S_SUCCESS,
       [](const cs_rec& g, const cs_rec&) { EXPECT_NEAR(g.lon0, -93.51 * kDeg, 1e-15); }},
      {"a unit these tables lack", edited(lines, "dis_units", text_line("dis_units", "furlong")),
       QOR_S_SUCCESS, same},
      {"no class_name", edited(lines, "class_name"), QOR_E_PF_NO_KEY, nullptr},
      {"a class system.pf does not know",
       edited(lines, "class_name", text_line("class_name", "CGfuture")), QOR_E_NO_PROJECTION,
       nullptr},
      {"class none, number 6",
       edited(edited(lines, "class_name", text_line("class_name", "none")), "cs_number",
              i16_line("cs_number", 6, 60, -1)),
       QOR_S_SUCCESS, same},
      {"class none, number 8: UTM, whose hemisphere key is missing",
       edited(edited(lines, "class_name", text_line("class_name", "none")), "cs_number",
              i16_line("cs_number", 8, 60, -1)),
       QOR_E_PF_NO_KEY, nullptr},
      {"class none, number 0 (no system)",
       edited(edited(lines, "class_name", text_line("class_name", "none")), "cs_number",
              i16_line("cs_number", 0, 60, -1)),
       QOR_E_NO_PROJECTION, nullptr},
      {"class none, number 50",
       edited(edited(lines, "class_name", text_line("class_name", "none")), "cs_number",
              i16_line("cs_number", 50, 60, -1)),
       QOR_E_NO_PROJECTION, nullptr},
      {"class none without its number",
       edited(edited(lines, "class_name", text_line("class_name", "none")), "cs_number"),
       QOR_E_PF_NO_KEY, nullptr},
      {"lon0 nan", edited(lines, "lon0", text_line("lon0", "nan deg")), QOR_E_LON0, nullptr},
      {"a refused value in the middle: false_east in an unknown unit",
       edited(lines, "false_east", text_line("false_east", "12 parsec")), QOR_E_FALSE_EAST,
       nullptr},
      {"false_east malformed", edited(lines, "false_east", text_line("false_east", "12,5 m")),
       QOR_E_FALSE_EAST, nullptr},
      {"srf not a number", edited(lines, "srf", f64_line("srf", "nan")), QOR_E_SRF, nullptr},
      {"srf 0", edited(lines, "srf", f64_line("srf", "0")), QOR_E_SRF, nullptr},
      {"srf as text", edited(lines, "srf", text_line("srf", "0.9996")), QOR_E_NOT_APPLICABLE,
       nullptr},
      {"a text beyond any key-in", edited(lines, "lat0", text_line("lat0", std::string(300, '1').c_str())),
       QOR_E_PF_SIZE, nullptr},
      {"geo_prec 99", edited(lines, "geo_prec", i16_line("geo_prec", 99, 16, 0)),
       QOR_E_SECTION_RANGE, nullptr},
      {"proj_order 2", edited(lines, "proj_order", i16_line("proj_order", 2, 1, 0)),
       QOR_E_SECTION_RANGE, nullptr},
      {"an angle style the text routines lack",
       edited(lines, "geo_order", i16_line("geo_order", 9 << 1, 32767, -32768)),
       QOR_E_SECTION_RANGE, nullptr},
      {"heights_type 2", edited(lines, "heights_type", i16_line("heights_type", 2, 1, 0)),
       QOR_E_SECTION_RANGE, nullptr},
      {"f_inv 0.3", edited(lines, "f_inv", f64_line("f_inv", "0.3")), QOR_E_CS_USER_ELLIPSOID,
       nullptr},
      {"f_inv -300", edited(lines, "f_inv", f64_line("f_inv", "-300")), QOR_E_CS_USER_ELLIPSOID,
       nullptr},
      {"a 0", edited(lines, "a", f64_line("a", "0")), QOR_E_CS_USER_ELLIPSOID, nullptr},
      {"a nan", edited(lines, "a", f64_line("a", "nan")), QOR_E_CS_USER_ELLIPSOID, nullptr},
      {"f_inv edited: it wins over ecc", edited(lines, "f_inv", f64_line("f_inv", "299")),
       QOR_S_SUCCESS,
       [](const cs_rec& g, const cs_rec&) {
         // The ecc line in this section still belongs to 300.25. Equality with the eccentricity
         // computed from 299 therefore shows that f_inv decided, and using the same routine allows
         // an exact comparison.
         double e = 0, e_sq = 0;
         qor_status s = 0;
         QORfinv_to_ecc(299, &e, &e_sq, &s);
         EXPECT_EQ(g.ecc, e);
         EXPECT_EQ(g.ecc_sq, e_sq);
       }},
      {"undulation 1e12", edited(lines, "undulation", f64_line("undulation", "1e12")),
       QOR_E_SECTION_RANGE, nullptr},
      {"undul_inp_type 3", edited(lines, "undul_inp_type", i16_line("undul_inp_type", 3, 2, -1)),
       QOR_E_SECTION_RANGE, nullptr},
      {"undul_inp_type 1 is ignored",
       edited(lines, "undul_inp_type", i16_line("undul_inp_type", 1, 2, -1)), QOR_S_SUCCESS, same},
      {"no undul_attached: nothing further is read", edited(lines, "undul_attached"),
       QOR_E_PF_NO_KEY, nullptr},
      {"undul_attached 0 ends the height keys only",
       edited(lines, "undul_attached", i16_line("undul_attached", 0, 1, 0)), QOR_S_SUCCESS,
       [](const cs_rec& g, const cs_rec& s) {
         // The undulation model goes to 0 although the lines after undul_attached still describe a
         // constant one, while the projection's keys further down are read as usual.
         EXPECT_EQ(g.undul_model, 0);
         EXPECT_EQ(g.lon0, s.lon0);
         EXPECT_EQ(g.false_north, s.false_north);
       }},
      {"an undulation class undulatn.pf does not know",
       edited(lines, "undul_class_name", text_line("undul_class_name", "CGmoon")),
       CG_E_CAT_NO_ENTRY, nullptr},
      {"a description of 100 characters",
       edited(lines, "description", text_line("description", std::string(100, 'd').c_str())),
       QOR_S_SUCCESS,
       [](const cs_rec& g, const cs_rec&) { EXPECT_EQ(std::string(g.description), std::string(79, 'd')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    hand_file(c.params);
    // Each case starts again from the same record, so nothing from the case before can make it
    // pass.
    cs_rec got = start;
    EXPECT_EQ(read_file(&got), c.want);
    if (c.check)
      c.check(got, saved);
    else
      EXPECT_EQ(differences(got, start), "") << "a refused section changes nothing";
  }
}

// Keys of single types: what is read back, what is only written.
TEST_F(CsSection, TypeKeysReadBackAsTheTableSays) {
  // Returns the parameter lines the writer produces for one type after a change, ready to be
  // edited and read back. It overwrites the test file, so the text is kept by the caller.
  auto saved_lines = [&](const char* type, auto&& change) {
    cs_rec r = base_record();
    EXPECT_TRUE(qor_ok(key(QORkey_in_projection, type, &r)));
    change(r);
    EXPECT_EQ(write_file(r), QOR_S_SUCCESS);
    return param_lines(read_whole_file(path_));
  };
  // Resets the record before each read. A check on got therefore sees only base_record and this
  // one section, also where the same variable is used again.
  auto read_lines = [&](const std::string& lines, cs_rec* got) {
    hand_file(lines);
    *got = base_record();
    return read_file(got);
  };
  cs_rec got{};

  // A state plane zone comes back from its name alone.
  std::string sp = saved_lines("21", [](cs_rec& r) { EXPECT_TRUE(qor_ok(key(QORkey_in_zone, "401", &r))); });
  EXPECT_NE(sp.find("spcs83_zone_s\t \tCalifornia I\n"), std::string::npos) << sp;
  EXPECT_NE(sp.find("spcs_proj_name_s\t \tLambert Conformal Conic\n"), std::string::npos);
  // The section now contradicts its own zone. The zone's name wins: variant returns as 401 and the
  // parallel is not the 10 degrees written here.
  sp = edited(sp, "stp1", text_line("stp1", "10 deg"));
  ASSERT_EQ(read_lines(sp, &got), QOR_S_SUCCESS);
  EXPECT_EQ(got.variant, 401);
  EXPECT_NE(got.prj.conic.stp1, 10 * kDeg);
  EXPECT_EQ(read_lines(edited(sp, "spcs83_zone_s", text_line("spcs83_zone_s", "Atlantis")), &got),
            CG_E_CAT_NO_ENTRY);

  // Type 44 writes its poles and parallels and reads none of them.
  std::string bip = saved_lines("44", [](cs_rec&) {});
  // Gives the value a plain selection of type 44 sets. The edited lonA of -10 degrees must leave
  // that value in place.
  cs_rec fresh = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "44", &fresh)));
  ASSERT_EQ(read_lines(edited(bip, "lonA", text_line("lonA", "-10 deg")), &got), QOR_S_SUCCESS);
  EXPECT_EQ(got.prj.bipolar.lonA, fresh.prj.bipolar.lonA);

  // Mercator with the scale factor given: lat_t_s is written, not read.
  std::string merc = saved_lines("1", [](cs_rec& r) { EXPECT_TRUE(qor_ok(key(QORkey_in_srf, "0.99", &r))); });
  // The form key still says that the scale factor was given, so the 20 degrees are passed over and
  // srf stays exactly 0.99. Variant 0 is that form.
  ASSERT_EQ(read_lines(edited(merc, "lat_t_s", text_line("lat_t_s", "20 deg")), &got), QOR_S_SUCCESS);
  EXPECT_EQ(got.srf, 0.99);
  EXPECT_EQ(got.variant, 0);
  EXPECT_EQ(read_lines(edited(merc, "merc_in_type", i16_line("merc_in_type", 2, 1, 0)), &got),
            QOR_E_SECTION_RANGE);
  EXPECT_EQ(read_lines(edited(merc, "merc_in_type"), &got), QOR_E_PF_NO_KEY);

  // UTM without its hemisphere key stops.
  const std::string utm = saved_lines("8", [](cs_rec&) {});
  // Unlike a missing lon0, which falls back to the type's default, a missing hemisphere has no
  // default and refuses the section.
  EXPECT_EQ(read_lines(edited(utm, "utm_hemi"), &got), QOR_E_PF_NO_KEY);
  EXPECT_EQ(read_lines(edited(utm, "utm_zone", i16_line("utm_zone", 61, 60, 1)), &got), QOR_E_ZONE);

  // A datum brings its ellipsoid; another one in the section is refused.
  const std::string datum = saved_lines("6", [](cs_rec& r) { EXPECT_TRUE(qor_ok(key(QORkey_in_datum, "3", &r))); });
  ASSERT_EQ(read_lines(datum, &got), QOR_S_SUCCESS);
  EXPECT_EQ(got.datum_num, 3);
  // Only the ellipsoid line changes and the same section was accepted just before, so the refusal
  // comes from the two names not agreeing.
  EXPECT_EQ(read_lines(edited(datum, "ellipsoid", text_line("ellipsoid", "Clarke 1866")), &got),
            QOR_E_CS_DATUM_ELLIPSOID);

  // Oblique Lambert without its form key: the keys of the form the record has.
  const std::string olam = saved_lines("37", [](cs_rec& r) {
    EXPECT_TRUE(qor_ok(key(QORkey_in_input_type, "1", &r)));
    EXPECT_TRUE(qor_ok(key(QORkey_in_azimuth, "25 deg", &r)));
  });
  ASSERT_EQ(read_lines(edited(olam, "o_lam_in_type"), &got), QOR_S_SUCCESS);
  cs_rec form = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "37", &form)));
  // The expectation depends on the form a fresh selection of type 37 has. Only if that is form 1
  // does the reader take the azimuth key, and the 25 degrees come back.
  if (form.type_prm.olam.o_lam_in_type == 1)
    EXPECT_EQ(got.prj.olam.Az, 25 * kDeg);
  else
    EXPECT_NE(got.prj.olam.Az, 25 * kDeg);

  // A geocentric section needs a 3-D design, as a typed one does.
  const std::string geoc = saved_lines("17", [](cs_rec&) {});
  // Does not go through read_lines, which would reset the record to the 3-D base_record and undo
  // the flag cleared below.
  hand_file(geoc);
  got = base_record();
  got.dgn_hdr_info.is_3d = 0;
  EXPECT_EQ(read_file(&got), QOR_E_NEEDS_3D);
}

// ---- the writer -------------------------------------------------------------------------

TEST_F(CsSection, AWriterThatFailsAddsNothing) {
  cs_rec old = base_record();
  ASSERT_TRUE(qor_ok(key(QORkey_in_projection, "6", &old)));
  ASSERT_EQ(write_file(old), QOR_S_SUCCESS);
  const std::string before = read_whole_file(path_);
  cs_rec next = old;
  // Makes the new record differ from the one on disk, so that a commit after a failed add would
  // change the bytes compared below.
  vary(next);
  // Counts the parameters of the section already on disk. The new record has the same type and
  // settings and so needs the same number of adds, which makes n the number of places to fail at.
  const std::size_t n = element_on_disk(kElem).params.size();

  // Each add failing in turn: the caller commits nothing.
  static std::size_t fail_at, seen;
  // A nonzero return makes the add fail. With fail_at 2 the first two adds go through and the
  // third is refused.
  PFio().before_add = [](const char*, const char*) { return seen++ == fail_at ? 1 : 0; };
  for (fail_at = 0; fail_at < n; ++fail_at) {
    SCOPED_TRACE(fail_at);
    // The count has to start again for each run, or the add chosen by fail_at would never be met
    // after the first one.
    seen = 0;
    EXPECT_EQ(write_file(next), QOR_E_SECTION_ADD);
    EXPECT_EQ(read_whole_file(path_), before);
  }
  PFio_reset();

  // A lookup, a formatter or a value that fails: nothing is added at all.
  static std::size_t adds;
  // This hook lets each add through and only counts. A count of zero then shows that the writer
  // looked up its names and checked its values before it added the first key.
  PFio().before_add = [](const char*, const char*) {
    ++adds;
    return 0;
  };
  struct Case {
    const char* source;
    void (*change)(cs_rec&);
    qor_status want;
  };
  const Case cases[] = {
      {"a vertical datum vertdatm.pf lacks", [](cs_rec& r) { r.v_datum = 99; }, CG_E_CAT_NO_ENTRY},
      {"an undulation model undulatn.pf lacks", [](cs_rec& r) { r.undul_model = 42; },
       CG_E_CAT_NO_ENTRY},
      {"lon0 not finite", [](cs_rec& r) { r.lon0 = NAN; }, QOR_E_CS_SAVE_VALUE},
      {"srf infinite", [](cs_rec& r) { r.srf = INFINITY; }, QOR_E_CS_SAVE_VALUE},
      {"a cs_type system.pf lacks", [](cs_rec& r) { r.cs_type = 50; }, CG_E_CAT_NO_NUMBER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each case spoils one field of a fresh copy, so the status expected belongs to that field
    // alone.
    cs_rec r = next;
    c.change(r);
    adds = 0;
    EXPECT_EQ(write_file(r), c.want);
    EXPECT_EQ(adds, 0u);
    EXPECT_EQ(read_whole_file(path_), before);
  }
  // The counting hook is removed first, so the last check runs with ordinary parameter file calls
  // and its failure comes from the missing QORDIR alone.
  PFio_reset();
  scratch_qordir q;
  unsetenv("QORDIR");
  EXPECT_EQ(write_file(next), QOR_E_NO_QORDIR);
  EXPECT_EQ(read_whole_file(path_), before);
}

}  // namespace
