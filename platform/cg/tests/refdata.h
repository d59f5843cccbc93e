/*  Reading of recorded reference rows for the library's tests. A file holds
 *  '#' comment lines and rows "head|input|output|command": the head is the
 *  ellipsoid "a f" (f as a number or 1/rf) or the model's parameters, then
 *  the input and output numbers as the reference tool read and printed them,
 *  and the command that produced the output.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cgtest {

struct RefRow {
  double a = 0, f = 0;
  std::vector<double> head;  // all numbers of the first field
  std::vector<double> in, out;
  std::string command, line;
};

// The numbers of a field; words that are not numbers (a row's kind) are
// skipped.
inline std::vector<double> numbers(const std::string& s) {
  std::vector<double> v;
  std::istringstream is(s);
  std::string w;
  while (is >> w) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    if (end == w.c_str()) continue;
    if (*end == '/') {
      const char* den = end + 1;
      v.push_back(x / std::strtod(den, &end));
    } else if (*end == '\0') {
      v.push_back(x);
    }
  }
  return v;
}

inline std::vector<RefRow> read_rows(const std::string& path) {
  std::vector<RefRow> rows;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> part;
    std::string::size_type pos = 0;
    for (int i = 0; i < 3; ++i) {
      const auto bar = line.find('|', pos);
      if (bar == std::string::npos) break;
      part.push_back(line.substr(pos, bar - pos));
      pos = bar + 1;
    }
    if (part.size() != 3) continue;
    RefRow r;
    const auto shape = numbers(part[0]);
    r.head = shape;
    if (shape.size() >= 2) {
      r.a = shape[0];
      r.f = shape[1];
    }
    r.in = numbers(part[1]);
    r.out = numbers(part[2]);
    r.command = line.substr(pos);
    r.line = line;
    rows.push_back(std::move(r));
  }
  return rows;
}

inline double ecc_of_f(double f) { return std::sqrt(f * (2 - f)); }
constexpr double kDeg = 3.14159265358979323846 / 180;

// Difference of two angles (radians) reduced to [-pi, pi].
inline double angle_diff(double x, double y) { return std::remainder(x - y, 2 * 3.14159265358979323846); }

}  // namespace cgtest
