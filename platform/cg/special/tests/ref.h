// Recorded reference rows: "head|input|output|command" (tools/refdata/special.sh).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace spectest {

struct Row {
  std::vector<double> head, in, out;
  std::string command;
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

inline std::vector<Row> read_rows(const std::string& file) {
  std::vector<Row> rows;
  std::ifstream f(std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/" + file);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::string part[3];
    std::string::size_type pos = 0;
    bool ok = true;
    for (auto& p : part) {
      const auto bar = line.find('|', pos);
      if (bar == std::string::npos) {
        ok = false;
        break;
      }
      p = line.substr(pos, bar - pos);
      pos = bar + 1;
    }
    if (!ok) continue;
    rows.push_back({numbers(part[0]), numbers(part[1]), numbers(part[2]), line.substr(pos)});
  }
  return rows;
}

constexpr double kDeg = 3.14159265358979323846 / 180;

}  // namespace spectest
