// Shared by the datum-transformation tests: reference rows recorded by
// tools/refdata/datum_apply.sh and the records the tests build.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "model/dt_rec.h"
#include "qor/point_rec.h"

namespace dttest {

constexpr double kDeg = std::numbers::pi / 180;
constexpr double kArcsec = kDeg / 3600;

// One row "parameters|dir|input|output|command".
struct Row {
  std::string head;
  std::vector<double> prm, in, out;
  bool inverse = false;
  std::string line;
};

inline std::vector<double> numbers(const std::string& s) {
  std::vector<double> v;
  std::istringstream is(s);
  std::string w;
  while (is >> w) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end != w.c_str() && *end == '\0') v.push_back(x);
  }
  return v;
}

// The rows of a data file; the parameters field as text and as numbers.
inline std::vector<Row> read_rows(const char* name) {
  std::vector<Row> rows;
  std::ifstream f(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/" + name);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> part;
    std::string::size_type pos = 0;
    for (int i = 0; i < 4; ++i) {
      const auto bar = line.find('|', pos);
      if (bar == std::string::npos) break;
      part.push_back(line.substr(pos, bar - pos));
      pos = bar + 1;
    }
    if (part.size() != 4) continue;
    Row r;
    r.head = part[0];
    r.prm = numbers(part[0]);
    r.inverse = part[1] == "inv";
    r.in = numbers(part[2]);
    r.out = numbers(part[3]);
    r.line = line;
    if (r.in.size() == 3 && r.out.size() == 3) rows.push_back(r);
  }
  return rows;
}

inline dt_rec blank_dt(std::int16_t model) {
  dt_rec d;
  std::memset(&d, 0, sizeof d);
  d.model = model;
  return d;
}

inline point_rec deg(const std::vector<double>& v) { return {v[0] * kDeg, v[1] * kDeg, v[2]}; }

// The configuration folder of the tests: the grids of make_dt_grids.py.
inline std::string test_qordir() { return std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/qordir"; }

}  // namespace dttest
