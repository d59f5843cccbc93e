// Fuzz target: the product file reader.
//
// Input: a product file.
// Contracts: a failure leaves no table; a success gives a table sorted by
// number whose names and folders are terminated within their fields and
// whose texts are all there; a second call gives an equal table; a prefix
// the file names publishes only variables of letters, digits and
// underscores (they are removed again after the input).
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qor_fuzz_write("orv.prd", data, size);
  setenv("ORVPRD", path.c_str(), 1);
  orv::reset_products();
  prd_rec* t = reinterpret_cast<prd_rec*>(1);
  int n = -1;
  qor_status st = 0;
  const qor_status r = ORVget_all_prds(&t, &n, &st);
  QOR_FUZZ_REQUIRE(r == st, "returned 0x%x, stored 0x%x", unsigned(r), unsigned(st));
  if (!qor_ok(r)) {
    QOR_FUZZ_REQUIRE(t == nullptr && n == 0, "a failure left a table");
  } else {
    QOR_FUZZ_REQUIRE((n == 0) == (t == nullptr) && n >= 0, "%d products at %p", n, (void*)t);
    for (int i = 0; i < n; ++i) {
      const prd_rec& p = t[i];
      QOR_FUZZ_REQUIRE(std::memchr(p.name, '\0', sizeof p.name) != nullptr, "name %d", i);
      QOR_FUZZ_REQUIRE(std::memchr(p.folder, '\0', sizeof p.folder) != nullptr, "folder %d", i);
      QOR_FUZZ_REQUIRE(p.description && p.version && p.prefix, "texts of %d", i);
      QOR_FUZZ_REQUIRE(i == 0 || t[i - 1].number <= p.number, "not sorted at %d", i);
      for (const char* c = p.prefix; *c != '\0'; ++c)
        QOR_FUZZ_REQUIRE(std::isalnum(static_cast<unsigned char>(*c)) || *c == '_', "prefix %s",
                         p.prefix);
    }
    prd_rec* again = nullptr;
    int m = -1;
    QOR_FUZZ_REQUIRE(qor_ok(ORVget_all_prds(&again, &m, nullptr)) && m == n, "second call");
    for (int i = 0; i < n; ++i)
      QOR_FUZZ_REQUIRE(again[i].number == t[i].number && std::strcmp(again[i].name, t[i].name) == 0 &&
                           std::strcmp(again[i].description, t[i].description) == 0,
                       "second call differs at %d", i);
    // The variables this input set go again.
    for (int i = 0; i < n; ++i) {
      if (t[i].prefix[0] == '\0') continue;
      const std::string folder = t[i].folder;
      const std::string base = folder.ends_with('/') ? folder : folder + "/";
      for (const auto& [suffix, value] : {std::pair<const char*, std::string>{"DIR", base},
                                          {"BIN", base + "bin/"}}) {
        const std::string name = std::string(t[i].prefix) + suffix;
        const char* v = std::getenv(name.c_str());
        if (v != nullptr && value == v) unsetenv(name.c_str());
      }
    }
    orv::free_prds(again, m);
    orv::free_prds(t, n);
  }
  orv::reset_products();
  ORVclear_msg_stack();
  return 0;
}
