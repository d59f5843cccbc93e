/*  The product file: every installed product of the family, one a line,
 *  read once per process into the product cache; products with an
 *  environment prefix publish <prefix>DIR and <prefix>BIN.
 *
 *  Line format (blank-separated): name (at most 14 characters), folder (at
 *  most 127), "description" (between the first and the last double quote),
 *  then version, product number (decimal) and an optional prefix. Lines of
 *  the names "menus" and "host" are not products.
 *
 *  POSIX port and safety:
 *    - without ORVPRD the product file is cfg/orv.prd of the installation
 *      folder (QORDIR), and ORVPRD is set to that path;
 *    - the variables are "<prefix>DIR=<folder>/" and "<prefix>BIN=<folder>/bin/"
 *      (one '/' between the parts), set with setenv;
 *    - a prefix is taken only when it is letters, digits and underscores, and
 *      a variable that is set already is never replaced (a prefix "QOR" must
 *      not move QORDIR, "TMP" not TMPDIR); each refusal is a notice;
 *    - a line longer than 999 characters, a name or folder too long for its
 *      field, a line without two double quotes or without a product number is
 *      passed over with a notice (file and line), never cut into the fields;
 *    - the three text pointers of prd_rec are 8 bytes on this 64-bit port, so
 *      the record is 176 bytes; every other offset is as the family lays it.
 */
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"

namespace {

constexpr std::size_t kLineMax = 999;
constexpr std::size_t kNameMax = 14;
constexpr std::size_t kFolderMax = 127;
constexpr int kStep = 20;

struct cache {
  prd_rec* table = nullptr;
  int count = 0;
  int room = 0;
};

cache& the_cache() {
  static cache c;
  return c;
}

void release_texts(prd_rec& p) {
  ORVfree(p.description);
  ORVfree(p.version);
  ORVfree(p.prefix);
  p.description = p.version = p.prefix = nullptr;
}

void drop(cache& c) {
  for (int i = 0; i < c.count; ++i) release_texts(c.table[i]);
  ORVfree(c.table);
  c = cache{};
}

qor_status fail(qor_status code, prd_rec** table, int* count, qor_status* st) {
  if (table) *table = nullptr;
  if (count) *count = 0;
  if (st) *st = code;
  return code;
}

bool valid_prefix(const std::string& p) {
  return std::all_of(p.begin(), p.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Sets name=value unless the variable is set already (a notice then).
// False when the assignment failed (posted).
bool publish(const std::string& name, const std::string& value) {
  if (const char* now = std::getenv(name.c_str()); now != nullptr && *now != '\0') {
    if (value != now) ORVpost_msg(ORV_W_ENV_KEPT, "%s", name.c_str());
    return true;
  }
  if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
    ORVpost_msg(ORV_E_ENV_ASSIGN, "%s", name.c_str());
    return false;
  }
  return true;
}

enum class parsed { product, skipped, failed };

// One line of the file into p (texts allocated). Notices for lines passed over.
parsed parse_line(const std::string& raw, const std::string& path, int line, prd_rec& p) {
  const std::string at = std::to_string(line);
  const std::string s = orv::trim(raw);
  if (s.empty()) return parsed::skipped;
  std::string rest;
  const std::string name = orv::first_word(s, &rest);
  const std::string folder = orv::first_word(rest);
  if (name == "menus" || name == "host") return parsed::skipped;
  if (name.size() > kNameMax || folder.size() > kFolderMax) {
    ORVpost_msg(ORV_W_PRD_WORD_LONG, "%s%s", path.c_str(), at.c_str());
    return parsed::skipped;
  }
  const std::size_t q1 = s.find('"'), q2 = s.rfind('"');
  if (q1 == std::string::npos || q2 == q1) {
    ORVpost_msg(ORV_W_PRD_NO_QUOTES, "%s%s", path.c_str(), at.c_str());
    return parsed::skipped;
  }
  std::string tail;
  const std::string version = orv::first_word(orv::trim(s.substr(q2 + 1)), &tail);
  std::string after_number;
  const std::string number = orv::first_word(tail, &after_number);
  const std::string prefix = orv::first_word(after_number);
  errno = 0;
  char* end = nullptr;
  const long n = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || errno != 0 || n < INT32_MIN || n > INT32_MAX) {
    ORVpost_msg(ORV_W_PRD_NO_NUMBER, "%s%s", path.c_str(), at.c_str());
    return parsed::skipped;
  }
  std::string kept_prefix = prefix;
  if (!valid_prefix(prefix)) {
    ORVpost_msg(ORV_W_PRD_BAD_PREFIX, "%s%s%s", path.c_str(), at.c_str(), prefix.c_str());
    kept_prefix.clear();
  }

  std::memset(&p, 0, sizeof p);
  p.number = static_cast<std::int32_t>(n);
  std::memcpy(p.name, name.c_str(), name.size() + 1);
  std::memcpy(p.folder, folder.c_str(), folder.size() + 1);
  p.description = orv::copy_text(orv::trim(s.substr(q1 + 1, q2 - q1 - 1)));
  p.version = orv::copy_text(version);
  p.prefix = orv::copy_text(kept_prefix);
  if (p.description == nullptr || p.version == nullptr || p.prefix == nullptr) {
    release_texts(p);
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    return parsed::failed;
  }
  if (!kept_prefix.empty()) {
    const std::string base = folder.ends_with('/') ? folder : folder + "/";
    if (!publish(kept_prefix + "DIR", base) || !publish(kept_prefix + "BIN", base + "bin/")) {
      release_texts(p);
      return parsed::failed;
    }
  }
  return parsed::product;
}

// Reads the product file into the cache. Returns the status.
qor_status read_products(cache& c) {
  std::string path;
  bool default_path = false;
  if (const char* v = std::getenv("ORVPRD"); v != nullptr && *v != '\0') {
    path = v;
  } else if (const char* q = std::getenv("QORDIR"); q != nullptr && *q != '\0') {
    path = std::string(q) + (std::string(q).ends_with('/') ? "" : "/") + "cfg/orv.prd";
    default_path = true;
  } else {
    ORVpost_msg(ORV_E_ENV_NOT_SET, "%s", "ORVPRD");
    return ORV_E_PRODUCT_FILE;
  }
  c.table = static_cast<prd_rec*>(ORVcalloc(kStep, sizeof(prd_rec)));
  if (c.table == nullptr) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    return ORV_E_NO_MEMORY;
  }
  c.room = kStep;
  orv::line_file file(path.c_str());
  if (!file.is_open()) {
    ORVpost_msg(ORV_E_FILE_OPEN, "%s", path.c_str());
    drop(c);
    return ORV_E_FILE_OPEN;
  }
  if (default_path && ::setenv("ORVPRD", path.c_str(), 1) != 0)
    ORVpost_msg(ORV_E_ENV_ASSIGN, "%s", "ORVPRD");

  std::string line;
  while (file.next(line, kLineMax)) {
    prd_rec p;
    const parsed r = parse_line(line, path, file.line_number(), p);
    if (r == parsed::skipped) continue;
    if (r == parsed::failed) {
      drop(c);
      return ORV_E_NO_MEMORY;
    }
    c.table[c.count++] = p;
    if (c.count == c.room) {
      void* grown = ORVrealloc(c.table, sizeof(prd_rec) * static_cast<std::size_t>(c.room + kStep));
      if (grown == nullptr) {
        ORVpost_msg(ORV_E_NO_MEMORY, "");
        drop(c);
        return ORV_E_NO_MEMORY;
      }
      c.table = static_cast<prd_rec*>(grown);
      c.room += kStep;
    }
  }
  if (!file.close()) {
    ORVpost_msg(ORV_E_FILE_CLOSE, "%s", path.c_str());
    drop(c);
    return ORV_E_FILE_CLOSE;
  }
  std::qsort(c.table, static_cast<std::size_t>(c.count), sizeof(prd_rec), ORVcompare_prd_num);
  if (c.count == 0) drop(c);  // read again next time
  return ORV_S_SUCCESS;
}

}  // namespace

extern "C" int ORVcompare_prd_num(const void* a, const void* b) {
  const auto na = static_cast<const prd_rec*>(a)->number;
  const auto nb = static_cast<const prd_rec*>(b)->number;
  return na < nb ? -1 : (na > nb ? 1 : 0);
}

extern "C" qor_status ORVget_all_prds(prd_rec** table, int* count, qor_status* st) {
  if (table == nullptr) {
    ORVpost_msg(ORV_E_PRODUCT_FILE, "");
    return fail(ORV_E_PRODUCT_FILE, table, count, st);
  }
  cache& c = the_cache();
  if (c.count == 0) {
    const qor_status r = read_products(c);
    if (!qor_ok(r)) return fail(r, table, count, st);
  }
  if (c.count == 0) {
    *table = nullptr;
    if (count) *count = 0;
    if (st) *st = ORV_S_SUCCESS;
    return ORV_S_SUCCESS;
  }
  auto* copy = static_cast<prd_rec*>(ORVcalloc(static_cast<std::size_t>(c.count), sizeof(prd_rec)));
  if (copy == nullptr) {
    ORVpost_msg(ORV_E_NO_MEMORY, "");
    return fail(ORV_E_NO_MEMORY, table, count, st);
  }
  for (int i = 0; i < c.count; ++i) {
    copy[i] = c.table[i];
    copy[i].description = orv::copy_text(c.table[i].description);
    copy[i].version = orv::copy_text(c.table[i].version);
    copy[i].prefix = orv::copy_text(c.table[i].prefix);
    if (copy[i].description == nullptr || copy[i].version == nullptr || copy[i].prefix == nullptr) {
      orv::free_prds(copy, i + 1);
      ORVpost_msg(ORV_E_NO_MEMORY, "");
      return fail(ORV_E_NO_MEMORY, table, count, st);
    }
  }
  *table = copy;
  if (count) *count = c.count;
  if (st) *st = ORV_S_SUCCESS;
  return ORV_S_SUCCESS;
}

namespace orv {

void free_prds(prd_rec* table, int count) {
  if (table == nullptr) return;
  for (int i = 0; i < count; ++i) release_texts(table[i]);
  ORVfree(table);
}

void reset_products() { drop(the_cache()); }

}  // namespace orv
