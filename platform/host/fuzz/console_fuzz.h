// Helpers of the console's fuzz targets: the sample design file, the input
// lines of an input, and the console's line source over them.
#pragma once

#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "platform/host/host_core.h"

namespace console_fuzz {

// The bytes of the repository's sample design file.
inline std::string sample_design_bytes() {
  const std::string src = std::string(QOR_TEST_QORDIR) + "/../samples/sample_2d.dgn";
  std::ifstream in(src, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  QOR_FUZZ_REQUIRE(!bytes.empty(), "cannot read %s", src.c_str());
  return bytes;
}

// The text cut at each '\n' into at most `most` lines.
inline std::vector<std::string> split_lines(const std::string& text, std::size_t most) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size() && lines.size() < most;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The console's input: the lines in turn (next counts those taken), then
// the end. Another design file is always the private copy `design`.
inline std::function<bool(std::string&)> line_source(const std::vector<std::string>& lines,
                                                     std::size_t& next,
                                                     const std::string& design) {
  return [&lines, &next, design](std::string& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    if (qorhost::parse_input_line(line).kind == qorhost::InputLine::Design)
      line = ":design " + design;
    return true;
  };
}

}  // namespace console_fuzz
