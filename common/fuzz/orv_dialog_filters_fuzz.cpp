// Fuzz target: the file dialog's filter text, and the host's reading of a
// filter list as the link carries it.
//
// Input: a filter text (groups "description#patterns" separated by ';'),
// also read as an encoded filter list.
// Contracts: the list is never empty; every pair has a pattern list without
// empty patterns and a display text that ends with it in parentheses; the
// host reads back exactly the pairs of the list's encoding; reading any
// bytes as an encoding yields pairs with a display text.
#include <cstdint>
#include <string>

#include "common/orv_internal.h"
#include "fuzz/fuzz_util.h"
#include "platform/host/host_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string filter = text.substr(0, text.find('\0'));
  const auto list = orv::build_filter_list(filter.c_str(), "All files", "Files");
  QOR_FUZZ_REQUIRE(!list.empty(), "no filter pair");
  std::string encoded;
  for (const auto& f : list) {
    QOR_FUZZ_REQUIRE(!f.patterns.empty() && f.patterns.front() != ';' && f.patterns.back() != ';' &&
                         f.patterns.find(";;") == std::string::npos,
                     "patterns '%s'", f.patterns.c_str());
    QOR_FUZZ_REQUIRE(f.display.ends_with("(" + f.patterns + ")"), "display '%s'", f.display.c_str());
    encoded += f.display + '\0' + f.patterns + '\0';
  }
  encoded.push_back('\0');
  const auto back = qorhost::decode_filters(encoded.data(), encoded.size());
  QOR_FUZZ_REQUIRE(back.size() == list.size(), "%zu pairs read back of %zu", back.size(), list.size());
  for (std::size_t i = 0; i < back.size(); ++i)
    QOR_FUZZ_REQUIRE(back[i].first == list[i].display && back[i].second == list[i].patterns,
                     "pair %zu differs", i);
  for (const auto& [display, patterns] : qorhost::decode_filters(text.data(), text.size()))
    QOR_FUZZ_REQUIRE(!display.empty(), "a pair without a display text");
  return 0;
}
