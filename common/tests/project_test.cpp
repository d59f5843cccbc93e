// The project definition file: its keys and blocks, the refusals that
// remove the project's variables, the schema kind, the project tables,
// the version comparison, and ORVinit's product and project steps.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/orv_internal.h"
#include "common/tests/orv_test_support.h"

namespace {

namespace fs = std::filesystem;
using orv_test::drain;
using orv_test::OrvTest;
using orv_test::text_of;
using Strings = std::vector<std::string>;

// Each test writes project files into a temporary folder, loads them, and checks the resulting
// project state, environment variables and messages. A project named by ACTIVEPROJECT is a folder,
// and its definition file lies beside it with ".prj" added. Loading reads and changes
// ACTIVEPROJECT and ORVPRJFILE, and a refusal can remove them, so tests set them again before a
// further load. The product file written in SetUp supplies the numbers, folders and versions that
// project products are matched against. A derived fixture runs the same data through ORVinit, and
// the colon tables and version comparison are tested by themselves.
class OrvProjectTest : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::reset_products();
    dir_ = fs::temp_directory_path() / ("qor_prj_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "proj");
    fs::create_directories(dir_ / "other");
    // The lines are out of number order so that sorting shows. The versions 9.1, 4 and 4.1 are the
    // ones that the project's product versions are compared with.
    std::ofstream(dir_ / "orv.prd") << "cc /apps/cc \"C\" 9.1 30\n"
                                       "aa /apps/aa \"A\" 4 10 AA\n"
                                       "bb /apps/bb \"B\" 4.1 20\n";
    setenv("ORVPRD", (dir_ / "orv.prd").c_str(), 1);
    setenv("QORDIR", QOR_TEST_QORDIR, 1);
    // AADIR and AABIN come from the prefix AA of product aa. They are cleared because a variable
    // already set would be kept.
    for (const char* v : {"ACTIVEPROJECT", "ORVPRJFILE", "SCHEMAPWD", "PROJECTDIR", "AADIR", "AABIN"})
      unsetenv(v);
  }
  void TearDown() override {
    for (const char* v : {"ACTIVEPROJECT", "ORVPRJFILE", "SCHEMAPWD", "PROJECTDIR"}) unsetenv(v);
    orv::reset_products();
    fs::remove_all(dir_);
    OrvTest::TearDown();
  }
  std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
  void write_project(const std::string& text) { std::ofstream(at("proj.prj")) << text; }
  // The marker keeps a missing variable apart from one set to an empty string.
  static std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "<unset>";
  }
  static qor_status load() {
    qor_status st = 0;
    const qor_status r = ORVload_prj_def(&st);
    EXPECT_EQ(r, st);
    return r;
  }
  // A null project name asks about the project already loaded, so load() has to come first.
  static std::int16_t kind() {
    std::int16_t k = -1;
    EXPECT_EQ(ORVget_schema_kind(nullptr, &k, nullptr), ORV_S_SUCCESS);
    return k;
  }
  fs::path dir_;
};

TEST_F(OrvProjectTest, KeysBlocksAndProducts) {
  setenv("ACTIVEPROJECT", (at("proj") + "/").c_str(), 1);  // a trailing '/' goes
  // A key line ends the block before it: PRODUCTS: closes the notes, and MODIFIED BY: closes the
  // products, so the last "cc 1" is ignored. The blank line inside the product block does not end
  // it, since bb after it is still taken.
  write_project("SCHEMA: survey\n"
                "ADMIN:survey\n"
                "CREATED BY: someone\n"
                "NOTES:\n"
                "first note\n"
                "  second note  \n"
                "PRODUCTS:\n"
                "cc 10.1\n"
                "aa  4.1\n"
                "aa 4.1\n"
                "\n"
                "bb 4\n"
                "zz 1.0\n"
                "MODIFIED BY: another\n"
                "cc 1\n");
  // The streamed drain()[0] is evaluated only when the assertion fails, so an empty stack is not
  // indexed on success.
  ASSERT_EQ(load(), ORV_S_SUCCESS) << drain()[0];
  EXPECT_EQ(env("ORVPRJFILE"), at("proj.prj"));
  EXPECT_EQ(env("ACTIVEPROJECT"), at("proj") + "/") << "kept as it was";
  EXPECT_EQ(kind(), 3) << "the same schema and administration schema";
  EXPECT_EQ(ORVis_admin_schema(nullptr), 1);
  // Notes keep their leading and trailing blanks, and each line ends with a newline.
  EXPECT_EQ(orv::project_notes(), "first note\n  second note  \n");
  // The product file has no zz, so that line is kept as text, apart from the matched products.
  EXPECT_EQ(orv::project_unmatched(), Strings{"zz 1.0"});
  int n = 0;
  const prj_prd_rec* p = orv::project_products(&n);
  ASSERT_EQ(n, 3) << "aa listed once; the line after the block is not a product";
  // The kind is 2 where the project's version is above the product file's and 1 where it is below:
  // aa has 4.1 against 4, bb has 4 against 4.1, cc has 10.1 against 9.1. The version kept is the
  // project's own.
  const struct {
    int number;
    const char* name;
    int kind;
    const char* version;
  } want[] = {{10, "aa", 2, "4.1"}, {20, "bb", 1, "4"}, {30, "cc", 2, "10.1"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p[i].number, want[i].number);
    EXPECT_STREQ(p[i].name, want[i].name);
    EXPECT_EQ(p[i].kind, want[i].kind) << p[i].name;
    EXPECT_STREQ(p[i].version, want[i].version);
  }
  // Prefix and folder are taken from the product file, as the project file gives just a name and a
  // version.
  EXPECT_STREQ(p[0].prefix, "AA");
  EXPECT_STREQ(p[0].folder, "/apps/aa");
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvProjectTest, ProjectDirectoryBecomesTheActiveProject) {
  setenv("ORVPRJFILE", at("proj.prj").c_str(), 1);
  setenv("WHERE", dir_.c_str(), 1);
  // The variable is expanded and the double slash reduced to one, so the result equals the plain
  // path of "other".
  write_project("SCHEMA:s\nPROJECT DIRECTORY: $WHERE//other\n");
  ASSERT_EQ(load(), ORV_S_SUCCESS);
  EXPECT_EQ(env("ACTIVEPROJECT"), at("other")) << "normalised";
  EXPECT_EQ(kind(), 1) << "no administration schema";
  EXPECT_EQ(ORVis_admin_schema(nullptr), 0);

  write_project("SCHEMA:s\nPROJECT DIRECTORY: " + at("missing") + "\n");
  EXPECT_EQ(load(), ORV_E_NO_FOLDER);
  EXPECT_EQ(env("ACTIVEPROJECT"), "<unset>");
  EXPECT_EQ(env("ORVPRJFILE"), "<unset>");
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_NO_FOLDER, at("missing").c_str())});

  // The refusal above removed both variables. The file name is set again, while ACTIVEPROJECT
  // stays unset because the next case depends on that.
  setenv("ORVPRJFILE", at("proj.prj").c_str(), 1);
  write_project("SCHEMA:s\n");
  EXPECT_EQ(load(), ORV_E_NO_PRJ_FOLDER) << "no folder in the file and no ACTIVEPROJECT";
  EXPECT_EQ(env("ORVPRJFILE"), "<unset>");
  // TearDown does not clear WHERE, so the test does it here.
  unsetenv("WHERE");
}

TEST_F(OrvProjectTest, RefusalsRemoveBothVariablesExceptANameLessSchema) {
  // The limit for schema, administration schema and password is 32 characters, so cases of 33 fail
  // and 32 passes. In the last case the 40-character schema starts after 999 blanks; were that
  // tail read as a new line, the result would be ORV_E_SCHEMA_LONG instead of success.
  struct Case {
    const char* what;
    std::string text;
    std::string password;
    qor_status want;
    bool variables_stay;
  } cases[] = {
      {"no schema", "ADMIN: a\n", "", ORV_E_PRJ_NO_SCHEMA, true},
      {"a 40-character schema", "SCHEMA: " + std::string(40, 's') + "\n", "",
       ORV_E_SCHEMA_LONG, false},
      {"32 characters fit", "SCHEMA: " + std::string(32, 's') + "\n", "", ORV_S_SUCCESS, true},
      {"a 33-character admin schema", "SCHEMA: s\nADMIN: " + std::string(33, 'a') + "\n", "",
       ORV_E_ADMIN_LONG, false},
      {"a 33-character password", "SCHEMA: s\n", "p4ssw0rd" + std::string(25, 'x'),
       ORV_E_SCHEMAPWD_LONG, false},
      // The tail of an over-long line is never read as a line of its own.
      {"a key hidden past 999 characters",
       "SCHEMA: s\n" + std::string(999, ' ') + "SCHEMA: " + std::string(40, 'x') + "\n", "",
       ORV_S_SUCCESS, true},
  };
  for (const auto& c : cases) {
    // Both variables are put back to a known start for each case, because a refusal removes them
    // and a successful load sets ORVPRJFILE.
    setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
    unsetenv("ORVPRJFILE");
    if (!c.password.empty()) setenv("SCHEMAPWD", c.password.c_str(), 1);
    write_project(c.text);
    EXPECT_EQ(load(), c.want) << c.what;
    EXPECT_EQ(env("ACTIVEPROJECT") != "<unset>", c.variables_stay) << c.what;
    EXPECT_EQ(env("ORVPRJFILE") != "<unset>", c.variables_stay) << c.what;
    // The marker is the first 8 of the password's 33 characters, so even a message that cut the
    // value short would be caught.
    for (const auto& line : drain())
      EXPECT_EQ(line.find("p4ssw0rd"), std::string::npos) << "the password is never posted";
    unsetenv("SCHEMAPWD");
  }
  setenv("SCHEMAPWD", "secret", 1);
  setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
  write_project("SCHEMA: s\n");
  EXPECT_EQ(load(), ORV_S_SUCCESS);
  EXPECT_STREQ(orv::project_password(), "secret");

  unsetenv("ACTIVEPROJECT");
  unsetenv("ORVPRJFILE");
  EXPECT_EQ(load(), ORV_E_NO_PROJECT);
  setenv("ACTIVEPROJECT", at("nothing").c_str(), 1);
  // This clears the earlier messages, so that the next drain holds just the failed open.
  drain();
  EXPECT_EQ(load(), ORV_E_FILE_OPEN);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_FILE_OPEN, at("nothing.prj").c_str())});
  EXPECT_EQ(env("ACTIVEPROJECT"), "<unset>") << "a stale project is removed";
}

TEST_F(OrvProjectTest, SchemaKindOfAnotherProjectFile) {
  std::ofstream(at("other/b.prj")) << "SCHEMA:one two\nADMIN: x\nADMIN:one\n";
  std::int16_t k = -1;
  qor_status st = 0;
  // A bare name is looked up in PROJECTDIR, so it is refused while that variable is unset.
  EXPECT_EQ(ORVget_schema_kind("b", &k, &st), ORV_E_NO_PROJECTDIR);
  setenv("PROJECTDIR", at("other").c_str(), 1);
  EXPECT_EQ(ORVget_schema_kind("b", &k, &st), ORV_S_SUCCESS) << drain()[0];
  // The schema is "one" and the later ADMIN line replaces x with "one". The two are equal, which
  // gives kind 3.
  EXPECT_EQ(k, 3) << "the first word after the key; the last line wins";
  EXPECT_EQ(ORVget_schema_kind(at("other/b.prj").c_str(), &k, &st), ORV_S_SUCCESS);
  std::ofstream(at("other/c.prj")) << "SCHEMA:" << std::string(33, 'c') << "\n";
  // The name may carry its ".prj" already; the file is still found, and its 33-character schema is
  // refused.
  EXPECT_EQ(ORVget_schema_kind("c.prj", &k, &st), ORV_E_SCHEMA_LONG);
  EXPECT_EQ(ORVget_schema_kind("missing", &k, &st), ORV_E_NOT_FOUND);
  EXPECT_EQ(ORVget_schema_kind("b", nullptr, &st), ORV_E_NULL_KIND);
  drain();
}

TEST_F(OrvProjectTest, ColonTables) {
  std::ofstream t2(at("t2.dat"));
  // The first colon splits the line and later ones belong to the value. Blanks around the line are
  // trimmed.
  for (int i = 0; i < 120; ++i) t2 << "  key" << i << ":value:with colon  \n";
  t2 << "no colon here\n"
     << std::string(32, 'k') << ":v\n"
     << "k:" << std::string(300, 'v') << "\n";
  // The rows must be flushed to disk before the reader opens the file by name.
  t2.close();
  int n = 0;
  char **a = nullptr, **b = nullptr, **c = nullptr;
  qor_status st = 0;
  ASSERT_EQ(ORVread_colon_table2(at("t2.dat").c_str(), &n, &a, &b, &st), ORV_S_SUCCESS);
  ASSERT_EQ(n, 120) << "grown past 50 rows; bad lines passed over";
  EXPECT_STREQ(a[119], "key119");
  EXPECT_STREQ(b[0], "value:with colon");
  const Strings notices = drain();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_NE(notices[0].find(":123: a line longer than 254"), std::string::npos) << notices[0];
  EXPECT_NE(notices[1].find(":122: a field longer than 31"), std::string::npos) << notices[1];
  // Each text is its own allocation, and so are the two arrays, so the texts are freed before the
  // arrays that hold them.
  for (int i = 0; i < n; ++i) {
    ORVfree(a[i]);
    ORVfree(b[i]);
  }
  ORVfree(a);
  ORVfree(b);

  // With three columns the split stops after the second colon, leaving "c:d" whole. The row with
  // two fields is passed over.
  std::ofstream(at("t3.dat")) << "a:b:c:d\nonly:two\n";
  ASSERT_EQ(ORVread_colon_table3(at("t3.dat").c_str(), &n, &a, &b, &c, &st), ORV_S_SUCCESS);
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(c[0], "c:d");
  ORVfree(a[0]);
  ORVfree(b[0]);
  ORVfree(c[0]);
  ORVfree(a);
  ORVfree(b);
  ORVfree(c);
  EXPECT_EQ(ORVread_colon_table2(at("none.dat").c_str(), &n, &a, &b, &st), ORV_E_FILE_OPEN);
  EXPECT_EQ(n, 0);
  // The pointer still held the array freed above, so this shows that a failed read overwrites the
  // output with null.
  EXPECT_EQ(a, nullptr);
  drain();
}

TEST(OrvVersions, DotSeparatedNumbers) {
  struct Case {
    const char *a, *b;
    int want;
  } cases[] = {{"4.1", "4", 1},   {"4", "4.1", -1},  {"10.1", "9.1", 1}, {"4", "4", 0},
               {"4.0", "4", 0},   {"4.1a", "4.1b", -1}, {"", "", 0},     {"04.00.02.00", "4.0.2", 0},
               {"2", "10", -1}};
  for (const auto& c : cases) EXPECT_EQ(ORVcompare_versions(c.a, c.b), c.want) << c.a << " " << c.b;
}

// ORVinit's product and project steps.
class OrvInitProjectTest : public OrvProjectTest {
 protected:
  void SetUp() override {
    OrvProjectTest::SetUp();
    // ORVinit is given the message file's path in the single slot filled next, so the copy already
    // open is closed first.
    msgfile_close(orv_test::orv_msg_file().c_str());
    std::snprintf(paths_[0], ORV_PATH_SLOT, "%s", orv_test::orv_msg_file().c_str());
  }
  void TearDown() override {
    // The exit handler runs while the project folder and variables still exist. Whatever it writes
    // to stderr is captured and dropped.
    testing::internal::CaptureStderr();
    ORVexit_handler(0);
    testing::internal::GetCapturedStderr();
    OrvProjectTest::TearDown();
  }
  qor_status init() {
    qor_status st = 0;
    ORVinit(0, paths_, 1, &st);
    return st;
  }
  char paths_[1][ORV_PATH_SLOT] = {};
};

TEST_F(OrvInitProjectTest, AMissingProductFileStopsTheStart) {
  setenv("ORVPRD", at("none.prd").c_str(), 1);
  EXPECT_EQ(init(), ORV_E_PRODUCT_FILE);
  // The message of the start step lies on top of the cause that was posted before it.
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PRODUCT_FILE), text_of(ORV_E_FILE_OPEN, at("none.prd").c_str())}));
  setenv("ORVPRD", at("orv.prd").c_str(), 1);
  EXPECT_EQ(init(), ORV_S_SUCCESS) << "not started: the next call runs every step";
  EXPECT_STREQ(std::getenv("AADIR"), "/apps/aa/") << "the product variables";
}

TEST_F(OrvInitProjectTest, ProjectStepResults) {
  std::ofstream(at("proj/prjtab2.dat")) << "a:b\nc:d\n";
  std::ofstream(at("proj/prjtab3.dat")) << "a:b:c\n";
  setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
  write_project("ADMIN: a\n");
  // This is a success code, so the start counts as done, and the exit handler must run before
  // init() can go through its steps again.
  EXPECT_EQ(init(), ORV_S_NO_SCHEMA) << "a project without a schema still starts";
  EXPECT_EQ(orv::project_table_count(2), 2) << "the tables are read all the same";
  EXPECT_EQ(orv::project_table_count(3), 1);
  ORVexit_handler(0);

  // Schema and administration schema are equal, which is kind 3, so the application number decides
  // whether the start is allowed.
  write_project("SCHEMA: x\nADMIN: x\n");
  ORVset_app_num(1);
  EXPECT_EQ(init(), ORV_E_ADMIN_SCHEMA) << "the administration schema needs application 943";
  ORVset_app_num(ORV_APP_NUM_QOR);
  EXPECT_EQ(init(), ORV_S_SUCCESS);
  testing::internal::CaptureStderr();
  ORVexit_handler(0);
  testing::internal::GetCapturedStderr();

  setenv("ACTIVEPROJECT", at("stale").c_str(), 1);
  // Left in place it would still name proj.prj, and the stale folder's own file might not be
  // looked for.
  unsetenv("ORVPRJFILE");  // the last load set it
  drain();
  EXPECT_EQ(init(), ORV_E_PRJ_FILE) << "a stale ACTIVEPROJECT stops the start";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PRJ_FILE), text_of(ORV_E_FILE_OPEN, at("stale.prj").c_str())}));
  EXPECT_EQ(env("ACTIVEPROJECT"), "<unset>");
}

}  // namespace
