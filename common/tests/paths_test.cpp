// Paths and file names: normalisation with variables and its limits, the
// file-name checks, the volume facts and the two resolvers.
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

class OrvPathTest : public OrvTest {
 protected:
  void SetUp() override {
    OrvTest::SetUp();
    for (const char* v : {"ACTIVEPROJECT", "PROJ", "PROJ_SLASH", "OUTER", "A", "B", "LONG", "NOPE"})
      unsetenv(v);
  }
  void TearDown() override {
    for (const char* v : {"ACTIVEPROJECT", "PROJ", "PROJ_SLASH", "OUTER", "A", "B", "LONG"})
      unsetenv(v);
    OrvTest::TearDown();
  }
  // The normalised form, or "<fail 0x...>" with the status.
  static std::string normal(const char* path, int type = 0) {
    char out[200];
    qor_status st = 0;
    if (ORVnormalize_path(type, path, out, sizeof out, &st) == nullptr) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "<fail 0x%x>", st);
      return buf;
    }
    EXPECT_EQ(st, ORV_S_SUCCESS);
    return out;
  }
};

TEST_F(OrvPathTest, NormalisationKeepsCaseAndBlanksAndCollapsesSeparators) {
  setenv("PROJ", "/Proj", 1);
  setenv("PROJ_SLASH", "/Proj/", 1);
  setenv("OUTER", "$PROJ\\Sub", 1);
  struct Case {
    const char* in;
    int type;
    const char* want;
  } cases[] = {
      {"/Data//Maps/My_File.DGN", 0, "/Data/Maps/My_File.DGN"},
      {"C:/Data//Maps/ My File.DGN", 0, "C:/Data/Maps/ My File.DGN"},  // a colon is a character
      {"\\\\server\\share\\x", 0, "/server/share/x"},                 // no network paths
      {"//a///b//", 0, "/a/b/"},
      {"$PROJ\\a.txt", 0, "/Proj/a.txt"},
      {"$(PROJ)\\a.txt", 0, "/Proj/a.txt"},
      {"%PROJ%\\a.txt", 0, "/Proj/a.txt"},
      {"$PROJ_SLASH/a.txt", 0, "/Proj/a.txt"},   // a value ending in '/' leaves no "//"
      {"$OUTER/x", 0, "/Proj/Sub/x"},            // values hold references themselves
      {"$NOPE\\A.txt", 0, "$NOPE/A.txt"},        // unset: the reference stays as written
      {"$(NOPE)/a", 0, "$(NOPE)/a"},
      {"x$(NOPE", 0, "x$(NOPE"},
      {"%NOPE%/a", 0, "%NOPE%/a"},
      {"100%", 0, "100%"},
      {"$/a", 0, "$/a"},
      {"a\\b//c", 3, "a\\b/c"},                   // type 3 translates nothing
      {"a\\b", 4, "a/b"},
      {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(normal(c.in, c.type), c.want) << c.in;
  EXPECT_EQ(ORVcount_msg_stack(), 0);
}

TEST_F(OrvPathTest, NormalisationRefusesEndlessAndOverlongExpansion) {
  setenv("A", "$A", 1);  // refers to itself
  EXPECT_EQ(normal("$A/x"), "<fail 0x8c88e9a>");
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_EXPAND_DEPTH, "$A/x")}));

  // Q0=$Q1$Q1, Q1=$Q2$Q2, ..., Q7=xxxxxxxx doubles at every level.
  for (int i = 0; i < 7; ++i) {
    const std::string next = std::string("$Q") + std::to_string(i + 1);
    setenv((std::string("Q") + std::to_string(i)).c_str(), (next + next).c_str(), 1);
  }
  setenv("Q7", "xxxxxxxx", 1);
  EXPECT_EQ(normal("$Q0"), "<fail 0x8c89352>");
  EXPECT_EQ(normal("$Q3"), std::string(128, 'x')) << "2^4 x 8 characters still fit";
  // Separators collapse to nothing, so only the limit on the work ends this one.
  setenv("B", "/", 1);
  std::string refs;
  for (int i = 0; i < 30000; ++i) refs += "$B";
  setenv("A", refs.c_str(), 1);
  EXPECT_EQ(normal("$A"), "/");
  EXPECT_EQ(normal("$A$A$A"), "<fail 0x8c89352>");
  for (int i = 0; i < 8; ++i) unsetenv((std::string("Q") + std::to_string(i)).c_str());
  drain();

  setenv("LONG", std::string(300, 'x').c_str(), 1);
  EXPECT_EQ(normal("/$LONG"), "<fail 0x8c89352>");
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PATH_TOO_LONG, "128")}));
  const std::string at_limit = std::string("/") + std::string(127, 'y');
  EXPECT_EQ(normal(at_limit.c_str()), at_limit);
}

TEST_F(OrvPathTest, NormalisationWritesWithinTheCallersBuffer) {
  char out[8];
  std::memset(out, '#', sizeof out);
  qor_status st = 0;
  EXPECT_EQ(ORVnormalize_path(0, "/abcdefgh", out, sizeof out, &st), nullptr);
  EXPECT_EQ(st, ORV_E_PATH_TOO_LONG);
  EXPECT_EQ(std::string(out, sizeof out), std::string(8, '#')) << "nothing written";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PATH_TOO_LONG, "7")}));
  char same[32] = "a\\\\b";
  EXPECT_EQ(ORVnormalize_path(0, same, same, sizeof same, &st), same) << "in place";
  EXPECT_STREQ(same, "a/b");
}

TEST_F(OrvPathTest, FileNameChecks) {
  const std::string dir = fs::temp_directory_path().string();
  struct Case {
    std::string name;
    qor_status want;  // ORV_S_SUCCESS: accepted
  } cases[] = {
      {"con", ORV_E_BAD_NAME},      {"LPT1", ORV_E_BAD_NAME},   {"Nul", ORV_E_BAD_NAME},
      {"com9", ORV_E_BAD_NAME},     {"con.txt", ORV_S_SUCCESS}, {"com0", ORV_S_SUCCESS},
      {"my file", ORV_E_BAD_NAME},  {"a?b", ORV_E_BAD_NAME},    {"a*b", ORV_E_BAD_NAME},
      {"a:b", ORV_S_SUCCESS},       {"Report.TXT", ORV_S_SUCCESS},
      {std::string(64, 'n'), ORV_S_SUCCESS}, {std::string(65, 'n'), ORV_E_NAME_TOO_LONG},
  };
  for (const auto& c : cases) {
    qor_status st = 0;
    const int ok = ORVcheck_file_name((dir + "/" + c.name).c_str(), &st);
    EXPECT_EQ(ok, c.want == ORV_S_SUCCESS ? 1 : 0) << c.name;
    EXPECT_EQ(st, c.want) << c.name;
  }
  drain();
  qor_status st = 0;
  EXPECT_EQ(ORVcheck_file_name("", &st), 0);
  EXPECT_EQ(st, ORV_E_EMPTY_NAME);
  EXPECT_EQ(ORVcheck_file_name((dir + "/").c_str(), &st), 0);
  EXPECT_EQ(st, ORV_E_EMPTY_NAME);
  EXPECT_EQ(ORVcheck_file_name((std::string("/") + std::string(128, 'p')).c_str(), &st), 0);
  EXPECT_EQ(st, ORV_E_PATH_TOO_LONG);
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PATH_TOO_LONG, "128"), text_of(ORV_E_EMPTY_NAME),
                              text_of(ORV_E_EMPTY_NAME)}));
}

TEST_F(OrvPathTest, EightDotThreeRulesOnFatVolumes) {
  struct Case {
    const char* name;
    qor_status want;
  } cases[] = {
      {"abcdefgh.txt", ORV_S_SUCCESS}, {"abcdefghi.txt", ORV_E_NAME_TOO_LONG},
      {"abc.text", ORV_E_EXT_TOO_LONG}, {"abcdefghi", ORV_E_NAME_TOO_LONG},
      {"a.b.c", ORV_E_BAD_NAME},        {"a+b.txt", ORV_E_BAD_NAME},
      {"a:b", ORV_E_BAD_NAME},          {"a b", ORV_E_BAD_NAME},
  };
  for (const auto& c : cases) {
    qor_status st = 0;
    const std::string path = std::string("/mnt/") + c.name;
    EXPECT_EQ(orv::check_file_name_on(path.c_str(), "FAT", 12, &st), c.want == ORV_S_SUCCESS)
        << c.name;
    EXPECT_EQ(st, c.want) << c.name;
  }
  EXPECT_EQ(drain().size(), 7u);
  qor_status st = 0;
  EXPECT_EQ(ORVcheck_name_length("/x/abcdefghi.txt", "FAT", 255, &st), 1) << "long names allowed";
  EXPECT_EQ(ORVcheck_name_length("/x/abcdefghijklm", "ext", 12, &st), 0) << "the volume's own limit";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_NAME_TOO_LONG, "12")}));
}

TEST_F(OrvPathTest, VolumeFactsOfTheNearestExistingFolder) {
  char name[50] = "";
  std::uint32_t longest = 0, flags = 0;
  qor_status st = 0;
  const std::string missing = fs::temp_directory_path().string() + "/no/such/folder/x.txt";
  EXPECT_EQ(ORVget_volume_info(missing.c_str(), name, sizeof name, &longest, &flags, &st),
            ORV_S_SUCCESS);
  EXPECT_GE(longest, 12u);
  EXPECT_STRNE(name, "");
  EXPECT_EQ(ORVget_volume_info(nullptr, name, 3, &longest, &flags, &st), ORV_S_SUCCESS);
  EXPECT_LE(std::strlen(name), 2u) << "the name is cut to its buffer";
}

// The resolvers in a scratch folder that is the current folder.
class OrvResolveTest : public OrvPathTest {
 protected:
  void SetUp() override {
    OrvPathTest::SetUp();
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("qor_paths_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "proj");
    fs::create_directories(dir_ / "sub");
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
    OrvPathTest::TearDown();
  }
  std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
  static void touch(const std::string& p) { std::ofstream(p) << "x"; }
  fs::path old_, dir_;
};

TEST_F(OrvResolveTest, OutputFileInTheProjectFolder) {
  setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
  char path[200] = "report";
  qor_status st = 0;
  ASSERT_EQ(ORVresolve_out_file(path, sizeof path, "rpt", ".txt", &st), path) << drain()[0];
  EXPECT_EQ(st, ORV_S_SUCCESS);
  EXPECT_EQ(std::string(path), at("proj/rpt/report.txt"));
  EXPECT_TRUE(fs::is_directory(at("proj/rpt"))) << "the sub-folder is created";
  touch(path);
  std::strcpy(path, "report");
  ASSERT_NE(ORVresolve_out_file(path, sizeof path, "rpt", ".txt", &st), nullptr);
  EXPECT_EQ(st, ORV_S_FILE_EXISTS);
  EXPECT_EQ(ORVcount_msg_stack(), 0) << "an existing file is not posted";

  std::strcpy(path, "report.");
  ASSERT_NE(ORVresolve_out_file(path, sizeof path, nullptr, ".txt", &st), nullptr);
  EXPECT_EQ(std::string(path), at("proj/report.")) << "a name with a dot keeps it";

  setenv("ACTIVEPROJECT", at("missing/proj").c_str(), 1);
  std::strcpy(path, "report");
  EXPECT_EQ(ORVresolve_out_file(path, sizeof path, nullptr, ".txt", &st), nullptr);
  EXPECT_EQ(st, ORV_E_MAKE_FOLDER) << "only one level is created";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_MAKE_FOLDER, at("missing/proj").c_str())}));
}

TEST_F(OrvResolveTest, OutputFileRefusals) {
  struct Case {
    const char* path;
    qor_status want;
    std::string arg;
  } cases[] = {
      {"nofolder/x.txt", ORV_E_NO_FOLDER, "nofolder/x.txt"},
      {"sub/", ORV_E_IS_FOLDER, "sub/"},
      {"sub", ORV_E_IS_FOLDER, at("sub")},
      {"./sub", ORV_E_IS_FOLDER, "./sub"},
      {"", ORV_E_EMPTY_NAME, ""},
      {"con", ORV_E_BAD_NAME, ""},
  };
  for (const auto& c : cases) {
    char path[200];
    std::strcpy(path, c.path);
    qor_status st = 0;
    EXPECT_EQ(ORVresolve_out_file(path, sizeof path, nullptr, nullptr, &st), nullptr) << c.path;
    EXPECT_EQ(st, c.want) << c.path;
    const Strings posted = drain();
    ASSERT_EQ(posted.size(), 1u) << c.path;
    EXPECT_EQ(posted[0], text_of(c.want, c.arg.empty() ? nullptr : c.arg.c_str())) << c.path;
  }
}

TEST_F(OrvResolveTest, RelativeAndAbsolutePathsAndTheBufferSize) {
  char path[200] = "sub\\\\new.txt";
  qor_status st = 0;
  ASSERT_NE(ORVresolve_out_file(path, sizeof path, nullptr, nullptr, &st), nullptr);
  EXPECT_EQ(std::string(path), at("sub/new.txt"));
  EXPECT_EQ(st, ORV_S_SUCCESS);
  std::snprintf(path, sizeof path, "%s", at("sub//abs").c_str());
  ASSERT_NE(ORVresolve_out_file(path, sizeof path, nullptr, ".rpt", &st), nullptr);
  EXPECT_EQ(std::string(path), at("sub/abs.rpt")) << "an absolute name is taken as given";

  char small[12] = "x.txt";
  EXPECT_EQ(ORVresolve_out_file(small, sizeof small, nullptr, nullptr, &st), nullptr);
  EXPECT_EQ(st, ORV_E_PATH_TOO_LONG);
  EXPECT_STREQ(small, "x.txt") << "left as it was";
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_PATH_TOO_LONG, "11")}));
}

TEST_F(OrvResolveTest, LocateLooksInTheProjectFolderThenHere) {
  touch(at("here.prj"));
  touch(at("both.prj"));
  fs::create_directories(at("proj/def"));
  touch(at("proj/def/both.prj"));
  setenv("ACTIVEPROJECT", at("proj").c_str(), 1);
  struct Case {
    const char* path;
    const char* sub;
    std::string want;  // empty: not found
  } cases[] = {
      {"both", "def", at("proj/def/both.prj")},
      {"here", "def", at("here.prj")},
      {"both", nullptr, at("both.prj")},
      {"sub/../here.prj", nullptr, at("sub/../here.prj")},
      {"gone", "def", ""},
      {"sub/gone.prj", nullptr, ""},
  };
  for (const auto& c : cases) {
    char path[200];
    std::strcpy(path, c.path);
    qor_status st = 0;
    char* r = ORVlocate_file(path, sizeof path, c.sub, ".prj", &st);
    if (c.want.empty()) {
      EXPECT_EQ(r, nullptr) << c.path;
      EXPECT_EQ(st, ORV_E_NOT_FOUND) << c.path;
    } else {
      EXPECT_EQ(r, path) << c.path;
      EXPECT_EQ(std::string(path), c.want) << c.path;
      EXPECT_EQ(st, ORV_S_SUCCESS);
    }
  }
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_NOT_FOUND, "sub/gone.prj"),
                              text_of(ORV_E_NOT_FOUND, "gone.prj")}));
  char folder[200] = "sub/";
  qor_status st = 0;
  EXPECT_EQ(ORVlocate_file(folder, sizeof folder, nullptr, nullptr, &st), nullptr);
  EXPECT_EQ(st, ORV_E_IS_FOLDER);
}

TEST_F(OrvPathTest, EveryCodeHasItsText) {
  for (qor_status code :
       {ORV_E_EMPTY_NAME, ORV_E_BAD_NAME, ORV_E_NAME_TOO_LONG, ORV_E_EXT_TOO_LONG,
        ORV_E_PATH_TOO_LONG, ORV_E_VOLUME_INFO, ORV_E_NORMALIZE, ORV_E_IS_FOLDER, ORV_E_NO_FOLDER,
        ORV_E_MAKE_FOLDER, ORV_E_NOT_FOUND, ORV_S_FILE_EXISTS, ORV_E_EXPAND_DEPTH, ORV_E_PALETTE,
        ORV_E_DISPLAY_TYPE, ORV_T_PALETTE_FOLDER, ORV_T_PALETTE_EXT, ORV_E_SHORT_NOTIFY,
        ORV_E_HOST_COLORS})
    EXPECT_NE(text_of(code), "<no text>") << std::hex << code;
}

}  // namespace
