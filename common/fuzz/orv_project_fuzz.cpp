// Fuzz target: the project definition file, the schema-kind query and the
// two project tables, on the same bytes.
//
// Input: a project definition file (or a table).
// Contracts: the loader answers one of its codes; a failure other than "no
// schema" removes ACTIVEPROJECT and ORVPRJFILE; a success lists at most one
// entry per installed product, sorted, and leaves a folder that exists in
// ACTIVEPROJECT; the schema kind is 1, 2 or 3; table fields are at most 31
// characters.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "fuzz/fuzz_util.h"

namespace {
std::string g_projects;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char installed[] = "aa /apps/aa \"A\" 4 10\nbb /apps/bb \"B\" 4.1 20\ncc /apps/cc \"C\" 9.1 30\n";
  setenv("ORVPRD", qor_fuzz_write("orv.prd", installed, sizeof installed - 1).c_str(), 1);
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
  unsetenv("SCHEMAPWD");
  g_projects = qor_fuzz_fresh_folder("projects");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qor_fuzz_write("projects/p.prj", data, size);
  unsetenv("ACTIVEPROJECT");
  setenv("ORVPRJFILE", path.c_str(), 1);
  qor_status st = 0;
  const qor_status r = ORVload_prj_def(&st);
  QOR_FUZZ_REQUIRE(r == st, "returned 0x%x, stored 0x%x", unsigned(r), unsigned(st));
  if (!qor_ok(r) && r != ORV_E_PRJ_NO_SCHEMA) {
    QOR_FUZZ_REQUIRE(!orv::env_set("ACTIVEPROJECT") && !orv::env_set("ORVPRJFILE"),
                     "0x%x left the project's variables", unsigned(r));
  }
  if (qor_ok(r)) {
    struct stat sb {};
    QOR_FUZZ_REQUIRE(orv::env_set("ACTIVEPROJECT") && ::stat(std::getenv("ACTIVEPROJECT"), &sb) == 0 &&
                         S_ISDIR(sb.st_mode),
                     "no project folder after a success");
    int n = 0;
    const prj_prd_rec* p = orv::project_products(&n);
    QOR_FUZZ_REQUIRE(n >= 0 && n <= 3, "%d products", n);
    for (int i = 1; i < n; ++i) QOR_FUZZ_REQUIRE(p[i - 1].number < p[i].number, "order at %d", i);
    for (int i = 0; i < n; ++i) QOR_FUZZ_REQUIRE(p[i].kind <= 2, "version kind %d", p[i].kind);
    std::int16_t kind = 0;
    QOR_FUZZ_REQUIRE(qor_ok(ORVget_schema_kind(nullptr, &kind, nullptr)) && kind >= 1 && kind <= 3,
                     "schema kind %d", kind);
  }
  std::int16_t kind = -1;
  if (qor_ok(ORVget_schema_kind(path.c_str(), &kind, nullptr)))
    QOR_FUZZ_REQUIRE(kind >= 1 && kind <= 3, "query kind %d", kind);

  int rows = 0;
  char **a = nullptr, **b = nullptr, **c = nullptr;
  if (qor_ok(ORVread_colon_table3(path.c_str(), &rows, &a, &b, &c, nullptr))) {
    for (int i = 0; i < rows; ++i) {
      QOR_FUZZ_REQUIRE(std::strlen(a[i]) <= 31 && std::strlen(b[i]) <= 31 && std::strlen(c[i]) <= 31,
                       "row %d", i);
      ORVfree(a[i]);
      ORVfree(b[i]);
      ORVfree(c[i]);
    }
    ORVfree(a);
    ORVfree(b);
    ORVfree(c);
  }
  if (qor_ok(ORVread_colon_table2(path.c_str(), &rows, &a, &b, nullptr))) {
    for (int i = 0; i < rows; ++i) {
      QOR_FUZZ_REQUIRE(std::strlen(a[i]) <= 31 && std::strlen(b[i]) <= 31, "row %d", i);
      ORVfree(a[i]);
      ORVfree(b[i]);
    }
    ORVfree(a);
    ORVfree(b);
  }
  unsetenv("ACTIVEPROJECT");
  unsetenv("ORVPRJFILE");
  ORVclear_msg_stack();
  return 0;
}
