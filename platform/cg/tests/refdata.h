/*  Reading of the recorded reference data of the library's tests.
 *
 *  data_lines, split and read_named_tsv serve every family's files: rows one
 *  a line, '#' comment lines and blank lines passed over.
 *
 *  read_rows reads the files of the geodesic, datum and grid tests: rows
 *  "head|input|output|command", where the head is the ellipsoid "a f" (f as a
 *  number or 1/rf) or the model's parameters, then the input and output
 *  numbers as the reference tool read and printed them, and the command that
 *  produced the output.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace cgtest {

// The row lines of a data file; *opened (when given) says whether the file
// could be read at all.
inline std::vector<std::string> data_lines(const std::string& path, bool* opened = nullptr) {
  std::vector<std::string> lines;
  std::ifstream f(path);
  if (opened != nullptr) *opened = f.good();
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(std::move(line));
  }
  return lines;
}

// The cells of a line between the separators; empty cells, a last one after
// a trailing separator too, are kept.
inline std::vector<std::string> split(const std::string& line, char sep = '\t') {
  std::vector<std::string> cells;
  std::string::size_type start = 0;
  for (;;) {
    const auto at = line.find(sep, start);
    cells.push_back(line.substr(start, at == std::string::npos ? at : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return cells;
}

// A table whose first row names its columns: each further row as column
// name -> cell; cells beyond the named columns are dropped, missing ones
// are absent.
using NamedRow = std::map<std::string, std::string>;
inline std::vector<NamedRow> read_named_tsv(const std::string& path) {
  std::vector<NamedRow> rows;
  const std::vector<std::string> lines = data_lines(path);
  if (lines.empty()) return rows;
  const std::vector<std::string> head = split(lines[0]);
  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> cells = split(lines[l]);
    NamedRow r;
    for (std::size_t i = 0; i < head.size() && i < cells.size(); ++i) r[head[i]] = cells[i];
    rows.push_back(std::move(r));
  }
  return rows;
}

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
  for (const std::string& line : data_lines(path)) {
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
