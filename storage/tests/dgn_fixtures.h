// Test helpers: the design files of tests/data/dgn and their decoded header
// values (header.tsv, written by tools/dgn/make_dgn_fixtures.py).
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// An empty name gives the folder itself, which the refusal cases use as a path with no file to
// read.
inline std::string dgn_fixture(const std::string& name) {
  return std::string(QOR_TEST_SOURCE_DIR) + "/tests/data/dgn/" + name;
}

// A path that cannot be opened gives an empty vector, not an error.
inline std::vector<unsigned char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The bits travel as hex so that no decimal rounding comes between: 3ff0000000000000 gives exactly
// 1.0. Text that is no hex number makes std::stoull throw.
inline double double_from_bits(const std::string& hex) {
  const std::uint64_t b = std::stoull(hex, nullptr, 16);
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}

struct decoded_header {
  long bytes, dim_code, words, type, sub_per_master, uor_per_sub;
  std::string label_hex;
  long word1188, word1286;
  double origin[3];
};

inline std::map<std::string, decoded_header> decoded_headers() {
  std::ifstream in(dgn_fixture("header.tsv"));
  std::map<std::string, decoded_header> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name, x, y, z;
    // Columns are split at white space, so none may be blank; a row cut short leaves z empty and
    // double_from_bits throws.
    decoded_header h{};
    f >> name >> h.bytes >> h.dim_code >> h.words >> h.type >> h.sub_per_master >> h.uor_per_sub >>
        h.label_hex >> h.word1188 >> h.word1286 >> x >> y >> z;
    h.origin[0] = double_from_bits(x);
    h.origin[1] = double_from_bits(y);
    h.origin[2] = double_from_bits(z);
    rows[name] = h;
  }
  return rows;
}
