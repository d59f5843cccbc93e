/*  The project definition file and the project tables.
 *
 *  ORVload_prj_def reads the file named by ORVPRJFILE, or "<ACTIVEPROJECT>"
 *  followed by the suffix text of ORV_T_PRJ_SUFFIX (".prj"), matches its
 *  product lines against the installed products and publishes the project
 *  folder in ACTIVEPROJECT and the file in ORVPRJFILE. A file that proves
 *  unusable removes both variables again (except a file that names no
 *  schema, which the start-up accepts).
 *
 *  Safety and POSIX port:
 *    - every line is at most 999 characters; a longer one is passed over
 *      whole with a notice, never split into lines that could read as keys;
 *    - the schema and administration schema names are bounded (32) and
 *      refused beyond; so are the names of the schema-kind query;
 *    - variables are set with setenv and removed with unsetenv; an empty
 *      variable counts as unset;
 *    - the value of SCHEMAPWD is kept for the project, never posted or logged;
 *    - project-table fields of more than 31 characters are refused with a
 *      notice (the line is passed over), never copied past their field;
 *    - versions compare as dot-separated numbers (10.1 is above 9.1);
 *    - a path is relative when it does not start with '/'; a trailing '/'
 *      is removed from ACTIVEPROJECT before the suffix is appended.
 */
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"

namespace {

// These limits go to line_file::next. The project load takes lines of up to 999 characters, the
// schema-kind query only up to 198, so a key line between the two is seen by the load alone.
constexpr std::size_t kLineMax = 999;
constexpr std::size_t kQueryLineMax = 198;
constexpr std::size_t kTableLineMax = 254;
constexpr std::size_t kTableFieldMax = 31;
constexpr int kTableStep = 50;

// Tells which section a line without a key belongs to. Each key line sets it anew, so a section
// ends at the next key and not at a blank line.
enum block_kind { NO_BLOCK, NOTES_BLOCK, PRODUCTS_BLOCK };

// The character arrays have one place more than their limit for the terminator. There is no
// destructor: release_products has to run before a record is overwritten, or the product texts are
// lost.
struct loaded_project {
  char schema[ORV_SCHEMA_MAX + 1] = "";
  char admin[ORV_SCHEMA_MAX + 1] = "";
  char password[ORV_SCHEMA_MAX + 1] = "";
  char folder[ORV_PATH_MAX + 1] = "";
  std::string created_on, created_by, modified_on, modified_by, node, notes;
  std::vector<std::string> unmatched;  // product lines without an installed product
  // Owned array with room for as many entries as there were installed products at the load; only
  // the first count entries hold texts.
  prj_prd_rec* products = nullptr;
  int count = 0;
  // 0 until a load gets as far as step 6, then 1 to 3 from schema_kind.
  std::int16_t kind = 0;
};

loaded_project& project() {
  static loaded_project p;
  return p;
}

// Stored by column: cols[c][r] is the field of row r, and count is common to all columns. Copying
// the struct copies pointers only, so just one copy may be freed.
struct colon_table {
  int count = 0;
  char** cols[3] = {nullptr, nullptr, nullptr};
};
colon_table g_tables[2];  // the two-column and the three-column project table

void release_products(loaded_project& p) {
  for (int i = 0; i < p.count; ++i) {
    ORVfree(p.products[i].description);
    ORVfree(p.products[i].version);
    ORVfree(p.products[i].prefix);
  }
  ORVfree(p.products);
  p.products = nullptr;
  p.count = 0;
}

// Gives 1 when either name is empty, 3 when both are the same and 2 when they differ. The empty
// test comes first, so two empty names are 1 and not 3.
std::int16_t schema_kind(const char* schema, const char* admin) {
  if (schema[0] == '\0' || admin[0] == '\0') return 1;
  return ORVmb_strcmp(schema, admin) == 0 ? 3 : 2;
}

qor_status done(qor_status code, qor_status* st) {
  if (st) *st = code;
  return code;
}

// A failure after the file was opened: nothing of the project stays.
qor_status unusable(loaded_project& p, qor_status code, qor_status* st) {
  release_products(p);
  ::unsetenv("ORVPRJFILE");
  ::unsetenv("ACTIVEPROJECT");
  return done(code, st);
}

// The leading number of a version part and what follows it.
void split_part(const std::string& part, unsigned long long& number, std::string& rest) {
  std::size_t i = 0;
  number = 0;
  // Digits are taken only while the number is below 1e18, so the largest result is just under 1e19
  // and fits the 64-bit type. Digits beyond that go to rest and compare as text. "10b" gives 10
  // and "b"; an empty part gives 0 and "".
  while (i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])) && number < 1e18)
    number = number * 10 + static_cast<unsigned>(part[i++] - '0');
  rest = part.substr(i);
}

// Bounded copy of a key's value into a 32-character field.
bool take_name(const std::string& value, char (&field)[ORV_SCHEMA_MAX + 1]) {
  // A value that is too long leaves the field as it was; the caller posts the message.
  if (value.size() > ORV_SCHEMA_MAX) return false;
  std::memcpy(field, value.c_str(), value.size() + 1);
  return true;
}

// Searching backwards from position 0 can match only at the start, so the rest of the line is not
// scanned. Case counts, and a blank before the key prevents the match.
bool starts_with(const std::string& s, const char* key) { return s.rfind(key, 0) == 0; }

// Also works on a table whose columns are only partly allocated. Rows below count must be filled
// in every column, because exactly those are freed.
void free_columns(colon_table& t, int ncols) {
  for (int c = 0; c < ncols; ++c) {
    if (t.cols[c] != nullptr)
      for (int r = 0; r < t.count; ++r) ORVfree(t.cols[c][r]);
    ORVfree(t.cols[c]);
    t.cols[c] = nullptr;
  }
  t.count = 0;
}

// Collects the rows in a local table and hands them to out only at the end, so every failure
// leaves out untouched. Lines with too few colons are passed over silently, those with an overlong
// field with a notice.
qor_status read_colon_table(const char* path, int ncols, colon_table& out, qor_status* st) {
  orv::line_file file(path);
  if (!file.is_open()) {
    ORVpost_msg(ORV_E_FILE_OPEN, "%s", path != nullptr ? path : "");
    return done(ORV_E_FILE_OPEN, st);
  }
  colon_table t;
  int room = 0;
  // Brings every column to the new size. A column pointer is replaced only after its allocation
  // succeeded, and room changes last, so after a failure halfway t still describes blocks that
  // free_columns can release.
  const auto grow = [&](int to) {
    for (int c = 0; c < ncols; ++c) {
      void* g = t.cols[c] == nullptr ? ORVcalloc(static_cast<std::size_t>(to), sizeof(char*))
                                     : ORVrealloc(t.cols[c], sizeof(char*) * static_cast<std::size_t>(to));
      if (g == nullptr) return false;
      t.cols[c] = static_cast<char**>(g);
    }
    room = to;
    return true;
  };
  const auto no_memory = [&] {
    free_columns(t, ncols);
    ORVpost_msg(ORV_E_TABLE_MEMORY, "");
    return done(ORV_E_TABLE_MEMORY, st);
  };
  if (!grow(kTableStep)) return no_memory();
  std::string line;
  while (file.next(line, kTableLineMax)) {
    const std::string s = orv::trim(line);
    std::string fields[3];
    const std::size_t c1 = s.find(':');
    // Without a first colon the search is skipped, since npos + 1 would wrap to 0 and start again
    // at the beginning of the line.
    const std::size_t c2 = c1 == std::string::npos ? c1 : s.find(':', c1 + 1);
    if (c1 == std::string::npos || (ncols == 3 && c2 == std::string::npos)) continue;
    fields[0] = s.substr(0, c1);
    // The last field takes the remainder, further colons included: "a:b:c" is "a" and "b:c" with
    // two columns, and "a:b:c:d" ends in "c:d" with three. Only the line as a whole is trimmed, so
    // blanks around an inner colon stay in the fields.
    if (ncols == 2) {
      fields[1] = s.substr(c1 + 1);
    } else {
      fields[1] = s.substr(c1 + 1, c2 - c1 - 1);
      fields[2] = s.substr(c2 + 1);
    }
    if (std::any_of(fields, fields + ncols, [](const std::string& f) { return f.size() > kTableFieldMax; })) {
      ORVpost_msg(ORV_W_FIELD_LONG, "%s%d", path, file.line_number());
      continue;
    }
    // Grows only when another row is really to be stored: the 51st row takes the room from 50 to
    // 100.
    if (t.count == room && !grow(room + kTableStep)) return no_memory();
    for (int c = 0; c < ncols; ++c) {
      t.cols[c][t.count] = orv::copy_text(fields[c]);
      if (t.cols[c][t.count] == nullptr) {
        // This row is not in count yet, so free_columns would miss it; the columns already copied
        // are freed here first.
        for (int k = 0; k < c; ++k) ORVfree(t.cols[k][t.count]);
        return no_memory();
      }
    }
    ++t.count;
  }
  // Shrink to the rows read (at least one entry).
  const int keep = std::max(t.count, 1);
  // A failed shrink is no error: the larger block stays in place and is still valid.
  for (int c = 0; c < ncols; ++c)
    if (void* g = ORVrealloc(t.cols[c], sizeof(char*) * static_cast<std::size_t>(keep)))
      t.cols[c] = static_cast<char**>(g);
  // The pointers move to out without anything being freed there, so the caller must pass a table
  // that is empty or already released.
  out = t;
  return done(ORV_S_SUCCESS, st);
}

}  // namespace

// Walks both versions part by part, comparing the number first and then the text behind it. For
// "10.1" and "9.1" the first parts decide, 10 against 9, and the result is 1. "9.1b" is above
// "9.1" because "b" follows the empty text. Null counts as empty.
int ORVcompare_versions(const char* a, const char* b) {
  const std::string x = a != nullptr ? a : "", y = b != nullptr ? b : "";
  std::size_t i = 0, j = 0;
  // An index moves to size + 1 once its last part is used, and from then on that side supplies 0
  // and "". Hence "10" equals "10.0", and an empty version equals "0".
  while (i <= x.size() || j <= y.size()) {
    const std::size_t ei = std::min(x.find('.', i), x.size()), ej = std::min(y.find('.', j), y.size());
    unsigned long long nx = 0, ny = 0;
    std::string rx, ry;
    if (i <= x.size()) split_part(x.substr(i, ei - i), nx, rx);
    if (j <= y.size()) split_part(y.substr(j, ej - j), ny, ry);
    if (nx != ny) return nx < ny ? -1 : 1;
    if (const int c = rx.compare(ry); c != 0) return c < 0 ? -1 : 1;
    i = ei + 1;
    j = ej + 1;
  }
  return 0;
}

// Fills the one project record in fixed steps. A failure in step 1 leaves the previous project
// loaded; from step 2 on the old one is gone. Failures before the file is opened return through
// done, later ones mostly through unusable, which also removes the variables.
extern "C" qor_status ORVload_prj_def(qor_status* st) {
  loaded_project& p = project();
  // 1. The installed products.
  prd_rec* installed = nullptr;
  int n_installed = 0;
  qor_status s = ORV_S_SUCCESS;
  if (!qor_ok(ORVget_all_prds(&installed, &n_installed, &s))) {
    // With ORV_E_PRODUCT_FILE the called function has already posted its own message; any other
    // cause is reported here under the code this function returns.
    if (s != ORV_E_PRODUCT_FILE) ORVpost_msg(ORV_E_PRODUCT_FILE, "");
    return done(ORV_E_PRODUCT_FILE, st);
  }
  // Frees the installed-product copies on every return below. Texts taken from them must therefore
  // be copied into the project, never shared.
  struct release_installed {
    prd_rec*& t;
    int& n;
    ~release_installed() { orv::free_prds(t, n); }
  } guard{installed, n_installed};

  // 2. A fresh project.
  release_products(p);
  // Overwrites the product pointer, so the release has to come before it.
  p = loaded_project{};
  // Without installed products the array stays null, and every product line ends up in unmatched.
  if (n_installed > 0) {
    p.products = static_cast<prj_prd_rec*>(
        ORVcalloc(static_cast<std::size_t>(n_installed), sizeof(prj_prd_rec)));
    if (p.products == nullptr) {
      ORVpost_msg(ORV_E_NO_MEMORY, "");
      return done(ORV_E_NO_MEMORY, st);
    }
  }

  // 3. The path.
  std::string path;
  // ORVPRJFILE wins over ACTIVEPROJECT. After a first load it holds the file's path, so a later
  // load finds the same file even though ACTIVEPROJECT may by then name the project folder.
  if (orv::env_set("ORVPRJFILE")) {
    path = std::getenv("ORVPRJFILE");
  } else {
    if (!orv::env_set("ACTIVEPROJECT")) {
      ORVpost_msg(ORV_E_NO_PROJECT, "");
      return done(ORV_E_NO_PROJECT, st);
    }
    std::string folder = std::getenv("ACTIVEPROJECT");
    // "/p/demo/" becomes "/p/demo", and with the suffix "/p/demo.prj". The size test keeps a lone
    // "/" from becoming empty.
    if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
    std::string suffix;
    if (!orv::code_text(ORV_T_PRJ_SUFFIX, suffix)) {
      ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
      return done(ORV_E_OWN_TEXT_MISSING, st);
    }
    path = folder + suffix;
    if (::setenv("ORVPRJFILE", path.c_str(), 1) != 0) {
      ORVpost_msg(ORV_E_ENV_ASSIGN, "%s", "ORVPRJFILE");
      ::unsetenv("ACTIVEPROJECT");
      return done(ORV_E_ENV_ASSIGN, st);
    }
  }

  // 4-5. The lines.
  orv::line_file file(path.c_str());
  if (!file.is_open()) {
    ORVpost_msg(ORV_E_FILE_OPEN, "%s", path.c_str());
    return unusable(p, ORV_E_FILE_OPEN, st);
  }
  // Ties a key to the member that receives its value, so another free-text key needs only a member
  // and a row in the table.
  struct free_text_key {
    const char* key;
    std::string loaded_project::*field;
  };
  static const free_text_key kFreeTexts[] = {
      {"CREATION DATE:", &loaded_project::created_on},
      {"CREATED BY:", &loaded_project::created_by},
      {"MODIFICATION DATE:", &loaded_project::modified_on},
      {"MODIFIED BY:", &loaded_project::modified_by},
      {"NETWORK NODE NAME:", &loaded_project::node},
  };
  block_kind block = NO_BLOCK;
  std::string line;
  while (file.next(line, kLineMax)) {
    // To be called only with a key the line is known to start with; it cuts off the key's length
    // without looking, and substr throws when the line is shorter.
    const auto value_of = [&line](const char* key) { return orv::trim(line.substr(std::strlen(key))); };
    // Keys are tested before the section, so a notes line that begins with "SCHEMA:" is taken as
    // the key and ends the notes.
    if (starts_with(line, "SCHEMA:")) {
      block = NO_BLOCK;
      if (!take_name(value_of("SCHEMA:"), p.schema)) {
        ORVpost_msg(ORV_E_SCHEMA_LONG, "");
        return unusable(p, ORV_E_SCHEMA_LONG, st);
      }
      continue;
    }
    if (starts_with(line, "ADMIN:")) {
      block = NO_BLOCK;
      if (!take_name(value_of("ADMIN:"), p.admin)) {
        ORVpost_msg(ORV_E_ADMIN_LONG, "");
        return unusable(p, ORV_E_ADMIN_LONG, st);
      }
      continue;
    }
    bool keyed = false;
    for (const auto& k : kFreeTexts)
      if (starts_with(line, k.key)) {
        p.*(k.field) = value_of(k.key);
        keyed = true;
      }
    if (keyed) {
      block = NO_BLOCK;
      continue;
    }
    if (starts_with(line, "NOTES:")) {
      // A second NOTES line starts the notes over. Text behind the key on the same line is not
      // kept.
      p.notes.clear();
      block = NOTES_BLOCK;
      continue;
    }
    if (starts_with(line, "PROJECT DIRECTORY:")) {
      block = NO_BLOCK;
      const std::string value = value_of("PROJECT DIRECTORY:");
      p.folder[0] = '\0';
      // An empty value leaves the folder blank, and step 7 then falls back to ACTIVEPROJECT.
      if (value.empty()) continue;
      char normal[4 * ORV_PATH_MAX + 1];
      qor_status ns = ORV_S_SUCCESS;
      std::error_code ec;
      // The order matters: the raw length is checked before normalizing, and the normalized length
      // before the strcpy below, whose target holds ORV_PATH_MAX characters. The error code
      // argument keeps is_directory from throwing.
      if (value.size() > ORV_PATH_MAX ||
          ORVnormalize_path(0, value.c_str(), normal, sizeof normal, &ns) == nullptr ||
          std::strlen(normal) > ORV_PATH_MAX || !std::filesystem::is_directory(normal, ec)) {
        ORVpost_msg(ORV_E_NO_FOLDER, "%s", value.c_str());
        return unusable(p, ORV_E_NO_FOLDER, st);
      }
      std::strcpy(p.folder, normal);
      if (::setenv("ACTIVEPROJECT", p.folder, 1) != 0) {
        ORVpost_msg(ORV_E_ENV_ASSIGN, "%s", "ACTIVEPROJECT");
        return unusable(p, ORV_E_ENV_ASSIGN, st);
      }
      continue;
    }
    if (starts_with(line, "PRODUCTS:")) {
      // A repeated PRODUCTS line starts the list over. Only the texts are freed; release_products
      // would drop the array too, and the lines that follow still write into it.
      for (int i = 0; i < p.count; ++i) {
        ORVfree(p.products[i].description);
        ORVfree(p.products[i].version);
        ORVfree(p.products[i].prefix);
      }
      p.count = 0;
      p.unmatched.clear();
      block = PRODUCTS_BLOCK;
      continue;
    }
    if (block == NOTES_BLOCK) {
      // Notes keep the line untrimmed, with a line end added to each.
      p.notes += line + "\n";
      continue;
    }
    if (block != PRODUCTS_BLOCK) continue;
    const std::string s = orv::trim(line);
    if (s.empty()) continue;
    std::string rest;
    const std::string name = orv::first_word(s, &rest);
    const std::string version = orv::trim(rest);
    const prd_rec* found = nullptr;
    // The installed products come sorted by number, so of two with the same name the one with the
    // lower number is taken.
    for (int i = 0; i < n_installed && found == nullptr; ++i)
      if (name == installed[i].name) found = &installed[i];
    if (found == nullptr) {
      p.unmatched.push_back(s);
      continue;
    }
    bool listed = false;
    // The first line for a product counts and later ones are dropped silently. The count test
    // keeps the index below inside the array.
    for (int i = 0; i < p.count; ++i) listed = listed || std::strcmp(p.products[i].name, found->name) == 0;
    if (listed || p.count >= n_installed) continue;
    prj_prd_rec& e = p.products[p.count];
    std::memset(&e, 0, sizeof e);
    e.number = found->number;
    const int c = ORVcompare_versions(version.c_str(), found->version);
    // 0 when the project's version equals the installed one, 1 when it is lower and 2 when it is
    // higher. "9.1" in the project with "10.1" installed gives 1, and so does a line without a
    // version.
    e.kind = static_cast<std::uint8_t>(c == 0 ? 0 : (c < 0 ? 1 : 2));
    std::memcpy(e.name, found->name, sizeof e.name);
    std::memcpy(e.folder, found->folder, sizeof e.folder);
    e.description = orv::copy_text(found->description);
    e.version = orv::copy_text(version);
    e.prefix = orv::copy_text(found->prefix);
    // Counted before the texts are checked, so that on a failed copy release_products also frees
    // the ones that succeeded.
    ++p.count;
    if (e.description == nullptr || e.version == nullptr || e.prefix == nullptr) {
      ORVpost_msg(ORV_E_NO_MEMORY, "");
      return unusable(p, ORV_E_NO_MEMORY, st);
    }
  }

  // 6. Close, sort, schema kind.
  file.close();
  // The comparison reads its arguments as prd_rec, so number must lie at the same offset in
  // prj_prd_rec.
  std::qsort(p.products, static_cast<std::size_t>(p.count), sizeof(prj_prd_rec), ORVcompare_prd_num);
  p.kind = schema_kind(p.schema, p.admin);

  // 7. The project folder.
  if (p.folder[0] == '\0' && orv::env_set("ACTIVEPROJECT")) {
    // Here ACTIVEPROJECT is taken as it stands, neither normalized nor checked to be a folder;
    // only its length is tested before the copy.
    const char* v = std::getenv("ACTIVEPROJECT");
    if (std::strlen(v) > ORV_PATH_MAX) {
      ORVpost_msg(ORV_E_NO_FOLDER, "%s", v);
      return unusable(p, ORV_E_NO_FOLDER, st);
    }
    std::strcpy(p.folder, v);
  }
  if (p.folder[0] == '\0') {
    ORVpost_msg(ORV_E_NO_PRJ_FOLDER, "");
    return unusable(p, ORV_E_NO_PRJ_FOLDER, st);
  }

  // 8. A file without a schema: the variables stay.
  if (p.schema[0] == '\0') {
    // Returns an error code although products, notes and folder stay loaded. The kind is 1 here,
    // and SCHEMAPWD is not read.
    ORVpost_msg(ORV_E_PRJ_NO_SCHEMA, "");
    return done(ORV_E_PRJ_NO_SCHEMA, st);
  }

  // 9. The schema password (never shown).
  if (orv::env_set("SCHEMAPWD") && !take_name(std::getenv("SCHEMAPWD"), p.password)) {
    ORVpost_msg(ORV_E_SCHEMAPWD_LONG, "");
    return unusable(p, ORV_E_SCHEMAPWD_LONG, st);
  }
  return done(ORV_S_SUCCESS, st);
}

// Without a path it answers from the loaded project, which gives 0 before any load. With a path it
// reads just the two schema keys of that file and leaves the loaded project alone. *kind is
// written only on success.
qor_status ORVget_schema_kind(const char* path, std::int16_t* kind, qor_status* st) {
  if (kind == nullptr) {
    ORVpost_msg(ORV_E_NULL_KIND, "");
    return done(ORV_E_NULL_KIND, st);
  }
  if (path == nullptr || path[0] == '\0') {
    *kind = project().kind;
    return done(ORV_S_SUCCESS, st);
  }
  std::string full = path;
  if (!full.starts_with('/')) {
    if (!orv::env_set("PROJECTDIR")) {
      ORVpost_msg(ORV_E_NO_PROJECTDIR, "");
      return done(ORV_E_NO_PROJECTDIR, st);
    }
    full = std::string(std::getenv("PROJECTDIR")) + "/" + full;
  }
  std::string suffix;
  if (!orv::code_text(ORV_T_PRJ_SUFFIX, suffix)) {
    ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
    return done(ORV_E_OWN_TEXT_MISSING, st);
  }
  // Has spare room beyond path and suffix because ORVlocate_file works on this buffer, and the
  // file is then opened from it.
  std::vector<char> buf(full.size() + suffix.size() + 4 * ORV_PATH_MAX + 1);
  std::memcpy(buf.data(), full.c_str(), full.size() + 1);
  qor_status ls = ORV_S_SUCCESS;
  if (ORVlocate_file(buf.data(), buf.size(), nullptr, suffix.c_str(), &ls) == nullptr)
    return done(ls, st);
  orv::line_file file(buf.data());
  if (!file.is_open()) {
    ORVpost_msg(ORV_E_FILE_OPEN, "%s", buf.data());
    return done(ORV_E_FILE_OPEN, st);
  }
  char schema[ORV_SCHEMA_MAX + 1] = "", admin[ORV_SCHEMA_MAX + 1] = "";
  std::string line;
  while (file.next(line, kQueryLineMax)) {
    const bool is_schema = starts_with(line, "SCHEMA:"), is_admin = starts_with(line, "ADMIN:");
    if (!is_schema && !is_admin) continue;
    // 7 and 6 are the lengths of the two keys. Only the first word counts here, while the load
    // keeps the whole trimmed value.
    const std::string word = orv::first_word(line.substr(is_schema ? 7 : 6));
    // A key without a value does not erase a name found earlier; otherwise the last one wins.
    if (word.empty()) continue;
    if (!take_name(word, is_schema ? schema : admin)) {
      const qor_status code = is_schema ? ORV_E_SCHEMA_LONG : ORV_E_ADMIN_LONG;
      ORVpost_msg(code, "");
      return done(code, st);
    }
  }
  *kind = schema_kind(schema, admin);
  return done(ORV_S_SUCCESS, st);
}

// Gives 1 only for kind 3, where both names are the same; a project that is not loaded or lacks a
// name gives 0.
int ORVis_admin_schema(qor_status* st) {
  std::int16_t kind = 0;
  return qor_ok(ORVget_schema_kind(nullptr, &kind, st)) && kind == 3 ? 1 : 0;
}

// The local table starts empty, so after a failure the caller gets count 0 and null columns. On
// success the arrays and every text in them belong to the caller.
qor_status ORVread_colon_table2(const char* path, int* count, char*** first, char*** second,
                                qor_status* st) {
  colon_table t;
  const qor_status r = read_colon_table(path, 2, t, st);
  if (count) *count = t.count;
  if (first) *first = t.cols[0];
  if (second) *second = t.cols[1];
  return r;
}

qor_status ORVread_colon_table3(const char* path, int* count, char*** first, char*** second,
                                char*** third, qor_status* st) {
  colon_table t;
  const qor_status r = read_colon_table(path, 3, t, st);
  if (count) *count = t.count;
  if (first) *first = t.cols[0];
  if (second) *second = t.cols[1];
  if (third) *third = t.cols[2];
  return r;
}

namespace orv {

// The array still belongs to the project and must not be freed; the next load releases it, so the
// pointer must not be kept across one.
const prj_prd_rec* project_products(int* count) {
  if (count) *count = project().count;
  return project().products;
}
const std::vector<std::string>& project_unmatched() { return project().unmatched; }
const std::string& project_notes() { return project().notes; }
const char* project_folder() { return project().folder; }
const char* project_password() { return project().password; }

// The column numbers must match those in kTables; a smaller one would leave a column allocated.
void clear_project_tables() {
  free_columns(g_tables[0], 2);
  free_columns(g_tables[1], 3);
}

// ORVinit's reading of the two project tables: the path is ACTIVEPROJECT,
// '/', the table's file name; a table that is not readable is not read.
qor_status read_project_tables(qor_status result) {
  static constexpr struct {
    qor_status name, failure;
    int cols;
  } kTables[2] = {{ORV_T_PRJ_TABLE2_FILE, ORV_E_PRJ_TABLE2, 2},
                  {ORV_T_PRJ_TABLE3_FILE, ORV_E_PRJ_TABLE3, 3}};
  for (int k = 0; k < 2; ++k) {
    std::string name;
    if (!code_text(kTables[k].name, name)) {
      ORVpost_msg(ORV_E_OWN_TEXT_MISSING, "");
      return ORV_E_OWN_TEXT_MISSING;
    }
    // Tested after the file name is looked up, so a missing text is an error even without an
    // active project.
    if (!env_set("ACTIVEPROJECT")) continue;
    std::string folder = std::getenv("ACTIVEPROJECT");
    const std::string path = folder + (folder.ends_with('/') ? "" : "/") + name;
    if (::access(path.c_str(), R_OK) != 0) continue;
    // Released only once the new file is known to be readable, so a table that is passed over
    // keeps its earlier rows. It has to precede the read, which overwrites the pointers.
    free_columns(g_tables[k], kTables[k].cols);
    qor_status s = ORV_S_SUCCESS;
    if (!qor_ok(read_colon_table(path.c_str(), kTables[k].cols, g_tables[k], &s))) {
      ORVpost_msg(kTables[k].failure, "");
      // Keeps the first failure, including one passed in by the caller; the second table is still
      // read after the first has failed.
      if (result == ORV_S_SUCCESS) result = kTables[k].failure;
      g_tables[k].count = 0;
    }
  }
  return result;
}

// Any value other than 2 selects the three-column table.
int project_table_count(int columns) { return g_tables[columns == 2 ? 0 : 1].count; }

}  // namespace orv
