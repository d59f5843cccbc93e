// The product file: the lines taken and passed over, the product variables,
// the default path, the cache and its copies.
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

// Each test writes product lines to a temporary file named by ORVPRD, reads them through
// ORVget_all_prds, and compares the rows, the environment and the posted notices. The products
// read stay cached in the process, so SetUp and TearDown both call reset_products; without that,
// one test's table would answer the next test's read. The environment is shared in the same way,
// and reading products can set variables in it. The helper products() turns a table into plain
// strings and frees it, so most tests never hold the raw rows.
class OrvProductTest : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    orv::reset_products();
    dir_ = fs::temp_directory_path() / ("qor_prd_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cfg");
    path_ = (dir_ / "orv.prd").string();
    setenv("ORVPRD", path_.c_str(), 1);
    setenv("QORDIR", QOR_TEST_QORDIR, 1);
    // A variable that is already set is kept and posts a notice, so leftovers from an earlier test
    // would change both the values and the message stack. QORDIR stays set on purpose, as the case
    // of a kept variable.
    for (const char* v : {"XYDIR", "XYBIN", "EEDIR", "QORBIN", "KEPTDIR", "KEPTBIN"}) unsetenv(v);
  }
  void TearDown() override {
    orv::reset_products();
    fs::remove_all(dir_);
    OrvTest::TearDown();
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a read. Opening it also discards the earlier contents.
  void write(const std::string& text) { std::ofstream(path_) << text; }
  // The products read, as "number name|folder|description|version|prefix".
  static Strings products(qor_status want = ORV_S_SUCCESS) {
    prd_rec* t = nullptr;
    // Starting from -1 keeps an untouched count apart from a table reported as empty.
    int n = -1;
    qor_status st = 0;
    EXPECT_EQ(ORVget_all_prds(&t, &n, &st), want);
    EXPECT_EQ(st, want);
    Strings out;
    for (int i = 0; i < n; ++i)
      out.push_back(std::to_string(t[i].number) + " " + t[i].name + "|" + t[i].folder + "|" +
                    t[i].description + "|" + t[i].version + "|" + t[i].prefix);
    if (n == 0) {
      EXPECT_EQ(t, nullptr);
    }
    // The rows have been copied into strings by now, so the caller's table can be released here.
    orv::free_prds(t, n);
    return out;
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(OrvProductTest, LinesTakenAndPassedOver) {
  // This makes 7 + 1000 + 6 = 1013 characters, over the limit of 999.
  const std::string long_line = "ll /x \"" + std::string(1000, 'd') + "\" 1 70";
  write("zz   /apps/zz   \"Zed product\"  2.0  30  XY\n"
        "\n"
        "  aa /apps/aa/ \"A \"quoted\" thing\" 1.5 10\n"
        "menus /x \"m\" 1 5\n"
        "host /x \"h\" 1 6\n"
        "bb /apps/bb \"Bee\" 3 20 QOR\n" +
        long_line + "\n" +
        "name_of_15_char /x \"d\" 1 40\n"
        "cc /apps/cc no quotes 1 50\n"
        "cq /apps/cq \"one quote 1 51\n"
        "dd /apps/dd \"Dee\" 1.0 twelve\n"
        "de /apps/de \"Dee\"\n"
        "ee /apps/ee \"Ee\" 1 60 EE-1\n");
  const std::string qordir = std::getenv("QORDIR");
  EXPECT_EQ(products(), (Strings{"10 aa|/apps/aa/|A \"quoted\" thing|1.5|",
                                 "20 bb|/apps/bb|Bee|3|QOR", "30 zz|/apps/zz|Zed product|2.0|XY",
                                 "60 ee|/apps/ee|Ee|1|"}));
  EXPECT_STREQ(std::getenv("XYDIR"), "/apps/zz/");
  EXPECT_STREQ(std::getenv("XYBIN"), "/apps/zz/bin/");
  EXPECT_EQ(std::getenv("QORDIR"), qordir) << "a set variable is never replaced";
  EXPECT_STREQ(std::getenv("QORBIN"), "/apps/bb/bin/");
  EXPECT_EQ(std::getenv("EEDIR"), nullptr) << "a prefix that is no name sets nothing";
  // Newest first: one notice for every line passed over, in file order.
  const auto line = [](qor_status code, const char* types, auto... args) {
    std::string out;
    EXPECT_TRUE(orv::post_line(code, out, types, args...));
    return out;
  };
  const char* p = path_.c_str();
  EXPECT_EQ(drain(), (Strings{
                         line(ORV_W_PRD_BAD_PREFIX, "%s%d%s", p, 13, "EE-1"),
                         line(ORV_W_PRD_NO_NUMBER, "%s%d", p, 12),
                         line(ORV_W_PRD_NO_NUMBER, "%s%d", p, 11),
                         line(ORV_W_PRD_NO_QUOTES, "%s%d", p, 10),
                         line(ORV_W_PRD_NO_QUOTES, "%s%d", p, 9),
                         line(ORV_W_PRD_WORD_LONG, "%s%d", p, 8),
                         line(ORV_W_LINE_LONG, "%s%d%d", p, 7, 999),
                         text_of(ORV_W_ENV_KEPT, "QORDIR"),
                     }));
  // The expected lines above are built by post_line itself, so this one check pins the actual
  // wording.
  EXPECT_EQ(line(ORV_W_LINE_LONG, "%s%d%d", p, 7, 999),
            path_ + ":7: a line longer than 999 characters is skipped");
}

TEST_F(OrvProductTest, FolderWithOrWithoutItsSlashGivesTheSameVariables) {
  write("kk /apps/kk/ \"K\" 1 1 KEPT\n");
  products();
  EXPECT_STREQ(std::getenv("KEPTDIR"), "/apps/kk/");
  EXPECT_STREQ(std::getenv("KEPTBIN"), "/apps/kk/bin/");
  EXPECT_EQ(ORVcount_msg_stack(), 0);
  // Read again (after the cache is dropped): the same values are no change.
  orv::reset_products();
  // The folder now lacks its slash, yet KEPTDIR must still come out as "/apps/kk/", equal to the
  // value already set.
  write("kk /apps/kk \"K\" 1 1 KEPT\n");
  products();
  EXPECT_EQ(ORVcount_msg_stack(), 0) << "equal values are not a refusal";
}

TEST_F(OrvProductTest, ReadOncePerProcessAndCopiedForEveryCaller) {
  write("bb /b \"B\" 1 20\naa /a \"A\" 1 10\n");
  prd_rec *t1 = nullptr, *t2 = nullptr;
  int n1 = 0, n2 = 0;
  ASSERT_EQ(ORVget_all_prds(&t1, &n1, nullptr), ORV_S_SUCCESS);
  // With the file gone, the second call can succeed only from the cache.
  fs::remove(path_);
  ASSERT_EQ(ORVget_all_prds(&t2, &n2, nullptr), ORV_S_SUCCESS) << "not read again";
  ASSERT_EQ(n1, 2);
  ASSERT_EQ(n2, 2);
  EXPECT_NE(t1, t2);
  EXPECT_NE(t1[0].description, t2[0].description) << "texts of its own";
  EXPECT_STREQ(t2[0].name, "aa");
  orv::free_prds(t1, n1);
  orv::free_prds(t2, n2);
}

TEST_F(OrvProductTest, EmptyFileIsReadAgainNextTime) {
  write("\n   \nmenus /m \"M\" 1 1\n");
  EXPECT_TRUE(products().empty());
  // No reset_products is called between the two reads, so this passes only if a table of no
  // products is not cached.
  write("aa /a \"A\" 1 10\n");
  EXPECT_EQ(products(), Strings{"10 aa|/a|A|1|"});
}

TEST_F(OrvProductTest, FailuresLeaveNoTable) {
  fs::remove(path_);
  EXPECT_TRUE(products(ORV_E_FILE_OPEN).empty());
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_FILE_OPEN, path_.c_str())});
  qor_status st = 0;
  // Null outputs give a different code from a missing file, and the single message drained next
  // shows that no failed open was posted.
  EXPECT_EQ(ORVget_all_prds(nullptr, nullptr, &st), ORV_E_PRODUCT_FILE);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_PRODUCT_FILE)});
}

TEST_F(OrvProductTest, DefaultPathIsTheInstallationFoldersFile) {
  unsetenv("ORVPRD");
  setenv("QORDIR", dir_.c_str(), 1);
  std::ofstream(dir_ / "cfg" / "orv.prd") << "aa /a \"A\" 1 10\n";
  EXPECT_EQ(products().size(), 1u);
  // The read also stores the default path it found in ORVPRD.
  EXPECT_EQ(std::string(std::getenv("ORVPRD")), (dir_ / "cfg" / "orv.prd").string());
  // TearDown deletes dir_, so QORDIR must not go on pointing into it.
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
}

TEST_F(OrvProductTest, TheShippedProductFileNamesThisProgram) {
  setenv("ORVPRD", (std::string(QOR_TEST_QORDIR) + "/cfg/orv.prd").c_str(), 1);
  // The folder is returned as written, with $QORDIR not expanded.
  EXPECT_EQ(products(), Strings{"943 qor|$QORDIR|QOR coordinate system manager|04.00.02.00|"});
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST(OrvProductRecord, CompareByNumber) {
  prd_rec a{}, b{};
  a.number = 5;
  b.number = 7;
  EXPECT_EQ(ORVcompare_prd_num(&a, &b), -1);
  EXPECT_EQ(ORVcompare_prd_num(&b, &a), 1);
  EXPECT_EQ(ORVcompare_prd_num(&a, &a), 0);
}

}  // namespace
