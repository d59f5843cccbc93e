// Fuzz target: the colour-table reader of design files (from memory and
// from a file) and the icon file reader, on the same bytes.
//
// Input: the first bytes of a design file or an icon file.
// Contracts: a file that is not a design file leaves the table alone; one
// without a colour table gives the default table; the file reader agrees
// with the stream reader; an accepted icon has a size of 1..256 and image
// bytes that lie inside the input.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "fuzz/fuzz_util.h"
#include "qor/dgn_color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in(bytes);
  qor_color_table t{};
  t.fill(7);
  const int r = qor_read_dgn_color_table(in, t);
  QOR_FUZZ_REQUIRE(r >= 0 && r <= 2, "answer %d", r);
  if (r == QOR_DGN_COLOR_NOT_DGN) {
    for (unsigned char c : t) QOR_FUZZ_REQUIRE(c == 7, "a refused file wrote the table");
  }
  if (r == QOR_DGN_COLOR_NONE)
    QOR_FUZZ_REQUIRE(t == qor_default_color_table(), "no table: not the default one");

  const std::string path = qor_fuzz_write("colors.dgn", data, size);
  std::uint8_t from_file[QOR_COLOR_TABLE_BYTES];
  std::memset(from_file, 7, sizeof from_file);
  const int rf = ORVread_dgn_color_table(from_file, path.c_str());
  QOR_FUZZ_REQUIRE(rf == r, "file %d, stream %d", rf, r);
  QOR_FUZZ_REQUIRE(std::memcmp(from_file, t.data(), sizeof from_file) == 0, "tables differ");

  orv::icon_image icon;
  if (orv::read_first_icon(data, size, icon)) {
    QOR_FUZZ_REQUIRE(icon.width >= 1 && icon.width <= 256 && icon.height >= 1 && icon.height <= 256,
                     "icon %dx%d", icon.width, icon.height);
    QOR_FUZZ_REQUIRE(!icon.bytes.empty() && icon.bytes.size() <= size, "image of %zu bytes",
                     icon.bytes.size());
    QOR_FUZZ_REQUIRE(bytes.find(std::string(icon.bytes.begin(), icon.bytes.end())) != std::string::npos,
                     "image bytes not from the file");
  }
  return 0;
}
