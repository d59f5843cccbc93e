/*  Reference tables of the projection tests: rows recorded from PROJ by
 *  tools/refdata/projB.py (see the header of each file), and the checks that
 *  run a family's forward, inverse and scale routines against them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cg/cg_proj_b.h"
#include "platform/cg/tests/refdata.h"

namespace pbtest {

inline constexpr double deg = std::numbers::pi / 180;

struct ref_row {
  std::string name;
  double lon = 0, lat = 0;  // degrees
  bool refused = false;     // PROJ refuses the point
  double x = 0, y = 0;      // metres
  bool has_scale = false;
  double k = 0, h = 0, s = 0;
  std::string command;
};

inline std::vector<ref_row> load_rows(const std::string& file, const std::string& name) {
#ifndef PBTEST_DATA_DIR
#define PBTEST_DATA_DIR QOR_TEST_SOURCE_DIR "/tests/data/"
#endif
  bool opened = false;
  const auto lines = cgtest::data_lines(std::string(PBTEST_DATA_DIR) + file, &opened);
  EXPECT_TRUE(opened) << file;
  std::vector<ref_row> rows;
  for (const std::string& line : lines) {
    const std::vector<std::string> c = cgtest::split(line);
    if (c.size() < 9 || c[0] != name) continue;
    ref_row r;
    r.name = c[0];
    r.lon = std::stod(c[1]);
    r.lat = std::stod(c[2]);
    r.refused = c[3] == "*";
    if (!r.refused) {
      r.x = std::stod(c[3]);
      r.y = std::stod(c[4]);
    }
    r.has_scale = !c[5].empty();
    if (r.has_scale) {
      r.k = std::stod(c[5]);
      r.h = std::stod(c[6]);
      r.s = std::stod(c[7]);
    }
    r.command = c[8];
    rows.push_back(r);
  }
  EXPECT_FALSE(rows.empty()) << "no rows of case " << name << " in " << file;
  return rows;
}

using point_fn = std::function<void(std::int32_t, const point_rec*, point_rec*, qor_status*)>;

struct tolerances {
  double fwd_m = 1e-3;     // forward, metres at true scale
  double inv_m = 1e-4;     // inverse of the reference point, metres on the ground
  double scale = 1e-9;     // k, h, s
  double ref_y_factor = 1.0;  // applied to the reference y (a constant the two define apart)
  bool check_h_s = true;      // k is always checked
};

// Checks the forward routine (plane coordinates times r against the
// reference metres), the inverse of the reference plane coordinates (back to
// the reference geographic point) and, when given, the scale routine.
// Difference of scale factors, relative where the factor exceeds 1.
inline double rel(double v, double ref) { return std::fabs(v - ref) / std::max(1.0, std::fabs(ref)); }

inline void check_against(const std::string& file, const std::string& name, double r,
                          const point_fn& fwd, const point_fn& inv, const point_fn& scale,
                          tolerances tol = {}) {
  const auto rows = load_rows(file, name);
  double worst_f = 0, worst_i = 0, worst_s = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command + " [" + std::to_string(row.lon) + ", " + std::to_string(row.lat) + "]");
    point_rec g{row.lon * deg, row.lat * deg, 123.0};
    point_rec p{};
    qor_status st = 0;
    fwd(1, &g, &p, &st);
    if (row.refused) {
      EXPECT_FALSE(qor_ok(st)) << "reference refuses the point";
      EXPECT_EQ(p.x, HUGE_VAL);
      EXPECT_EQ(p.y, HUGE_VAL);
      continue;
    }
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
    const double ry = row.y * tol.ref_y_factor;
    const double df = std::hypot(p.x * r - row.x, p.y * r - ry);
    worst_f = std::max(worst_f, df);
    EXPECT_LT(df, tol.fwd_m) << "forward off by " << df << " m";

    if (inv) {
      point_rec q{row.x / r, ry / r, 7.0};
      point_rec b{};
      inv(1, &q, &b, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      double dl = std::remainder(b.x - g.x, 2 * std::numbers::pi);
      if (std::fabs(row.lat) > 89.999999) dl = 0;  // longitude is arbitrary at a pole
      const double di = 6.4e6 * std::hypot(b.y - g.y, dl * std::cos(g.y));
      worst_i = std::max(worst_i, di);
      EXPECT_LT(di, tol.inv_m) << "inverse off by " << di << " m";
    }
    if (scale && row.has_scale) {
      point_rec ks{};
      scale(1, &g, &ks, &st);
      ASSERT_TRUE(qor_ok(st)) << std::hex << st;
      const double ds =
          tol.check_h_s ? std::max({rel(ks.x, row.k), rel(ks.y, row.h), rel(ks.z, row.s)})
                        : rel(ks.x, row.k);
      worst_s = std::max(worst_s, ds);
      EXPECT_LT(ds, tol.scale) << "k " << ks.x << " h " << ks.y << " s " << ks.z;
    }
  }
  std::printf("[ %s/%s ] worst forward %.3g m, inverse %.3g m, scale %.3g\n", file.c_str(),
              name.c_str(), worst_f, worst_i, worst_s);
}

}  // namespace pbtest
