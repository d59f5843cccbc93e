#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/msgfile/msgfile.h"

namespace fs = std::filesystem;

namespace {

// Writes message files into a fresh folder and unloads them afterwards, so
// every test starts with nothing loaded.
class MsgFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qor_msgfile_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (const auto& p : written_) msgfile_close(p.c_str());
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& content) {
    const auto p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << content;
    written_.push_back(p);
    return p;
  }
  static std::string text_of(std::uint32_t code) {
    char buf[MSGFILE_TEXT_MAX];
    std::memset(buf, 'x', sizeof buf);
    buf[sizeof buf - 1] = '\0';
    if (msgfile_get_text(buf, code, nullptr) != MSGFILE_LOADED) return "<none>";
    return buf;
  }
  fs::path dir_;
  std::vector<std::string> written_;
};

TEST_F(MsgFiles, LoadsCodesCommentsEscapesAndCrlf) {
  const auto p = write("a.msg",
                       "# comment\n"
                       "\n"
                       "   # indented comment\n"
                       "0x8848009 Success\n"
                       "0X8E88306\tQOR banner  \r\n"
                       "0x8848222   Two\\tcolumns\\nand a \\\\ backslash\n"
                       "0x884808a 100%% done\n");
  ASSERT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  EXPECT_EQ(text_of(0x8848009), "Success");
  EXPECT_EQ(text_of(0x8e88306), "QOR banner  ");
  EXPECT_EQ(text_of(0x8848222), "Two\tcolumns\nand a \\ backslash");
  EXPECT_EQ(text_of(0x884808a), "100% done");
  EXPECT_EQ(text_of(0x8848011), "<none>");
}

TEST_F(MsgFiles, MalformedLineRefusesWholeFileNamingFileAndLine) {
  struct Case {
    const char* source;
    const char* line;  // written as line 3, after a comment and a good line
    const char* reason;
  };
  const std::string long_text(256, 'a');
  const std::string long_line = "0x8848011 " + std::string(1100, 'b');
  const std::vector<Case> cases = {
      {"no code", "Success", "expected a code"},
      {"no hex digits", "0x Success", "no hex digits"},
      {"code too wide", "0x188480090 Success", "does not fit 32 bits"},
      {"no separator", "0x8848011Success", "followed by a blank"},
      {"no text", "0x8848011   ", "has no text"},
      {"text of 256 bytes", nullptr, "longer than 255"},
      {"line too long", nullptr, "line longer than 1024"},
      {"unknown escape", "0x8848011 a\\q", "unknown escape"},
      {"trailing backslash", "0x8848011 a\\", "backslash at the end"},
      {"percent n", "0x8848011 wrote %n bytes", "%n is not allowed"},
      {"unknown conversion", "0x8848011 value %y", "unknown conversion"},
      {"bad length", "0x8848011 value %hs", "length that does not fit"},
      {"cut conversion", "0x8848011 value %", "cut off"},
      {"huge width", "0x8848011 value %9999d", "above 255"},
      {"conflicting duplicate", "0x8848009 Another text", "already has another text (line 2)"},
      {"zero byte", nullptr, "zero byte"},
      {"bad utf-8", "0x8848011 caf\xc3", "not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::string line = c.line != nullptr ? c.line : "";
    if (std::string(c.source) == "text of 256 bytes") line = "0x8848011 " + long_text;
    if (std::string(c.source) == "line too long") line = long_line;
    if (std::string(c.source) == "zero byte") line = std::string("0x8848011 a\0b", 13);
    const auto p = write("bad.msg", "# first\n0x8848009 Success\n" + line + "\n0x8848019 After\n");
    EXPECT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_MALFORMED);
    const std::string err = msgfile_last_error();
    EXPECT_NE(err.find(p + ":3: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(text_of(0x8848009), "<none>");  // nothing of the file was loaded
    EXPECT_EQ(text_of(0x8848019), "<none>");
  }
}

TEST_F(MsgFiles, TextOf255BytesIsReturnedWhole) {
  const std::string t(255, 'z');
  const auto p = write("long.msg", "0x8848011 " + t + "\n");
  ASSERT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  EXPECT_EQ(text_of(0x8848011), t);
  const char* raw = nullptr;
  int len = 0;
  ASSERT_EQ(msgfile_get_raw_text(&raw, &len, 0x8848011), MSGFILE_LOADED);
  EXPECT_EQ(len, 255);
  EXPECT_EQ(std::string(raw, len), t);
}

TEST_F(MsgFiles, IdenticalDuplicateLinesFromMergedFilesAreAccepted) {
  const auto p = write("dup.msg", "0x8848009 Success\n0x8848011 Other\n0x8848009 Success\n");
  EXPECT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  EXPECT_EQ(text_of(0x8848009), "Success");
}

TEST_F(MsgFiles, MissingFileIsNotFound) {
  const auto p = (dir_ / "absent.msg").string();
  EXPECT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_NOT_FOUND);
  EXPECT_NE(std::string(msgfile_last_error()).find(p), std::string::npos);
  EXPECT_EQ(msgfile_open(dir_.string().c_str(), 0), MSGFILE_NOT_FOUND);  // a folder
}

TEST_F(MsgFiles, ArgumentsAreFormattedAndResultBounded) {
  const auto p = write("fmt.msg",
                       "0x8c8957a Error initializing message file '%s'\n"
                       "0x8c8956a Closing failed (%d) for %s\n"
                       "0x8848011 %-6s|%5.2f|0x%08x|%c|%*d\n"
                       "0x8848019 %s%s\n");
  ASSERT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  char buf[MSGFILE_TEXT_MAX];
  ASSERT_EQ(msgfile_get_text(buf, 0x8c8957a, nullptr, "/x/qorrc.msg"), MSGFILE_LOADED);
  EXPECT_STREQ(buf, "Error initializing message file '/x/qorrc.msg'");
  ASSERT_EQ(msgfile_get_text(buf, 0x8848011, nullptr, "ab", 3.14159, 0xbeefu, 'Q', 4, 7),
            MSGFILE_LOADED);
  EXPECT_STREQ(buf, "ab    | 3.14|0x0000beef|Q|   7");

  // A result longer than 255 bytes is cut without splitting a character.
  const std::string a(254, 'a');
  ASSERT_EQ(msgfile_get_text(buf, 0x8848019, nullptr, a.c_str(), "\xc3\xa9\xc3\xa9"),
            MSGFILE_LOADED);
  EXPECT_EQ(std::strlen(buf), 254u);
  const std::string b(253, 'b');
  ASSERT_EQ(msgfile_get_text(buf, 0x8848019, nullptr, b.c_str(), "\xc3\xa9\xc3\xa9"),
            MSGFILE_LOADED);
  EXPECT_EQ(std::string(buf), b + "\xc3\xa9");
}

TEST_F(MsgFiles, TypeListGuardsTheArgumentsTheTextReads) {
  const auto p = write("types.msg",
                       "0x8c8957a Error initializing message file '%s'\n"
                       "0x8c8956a Closing failed (%s) for %s\n"
                       "0x8c89001 Count %d\n"
                       "0x8c89009 No arguments\n");
  ASSERT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  char buf[MSGFILE_TEXT_MAX] = "untouched";
  // Ten string slots, the unused ones null: the text takes what it needs.
  const char* ten = "%s%s%s%s%s%s%s%s%s%s";
  EXPECT_EQ(msgfile_get_text(buf, 0x8c8956a, ten, "5", "/p", nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            MSGFILE_LOADED);
  EXPECT_STREQ(buf, "Closing failed (5) for /p");
  EXPECT_EQ(msgfile_get_text(buf, 0x8c89009, ten, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr),
            MSGFILE_LOADED);
  EXPECT_STREQ(buf, "No arguments");
  // A null string argument that the text does read gives an empty text.
  EXPECT_EQ(msgfile_get_text(buf, 0x8c8957a, "%s", nullptr), MSGFILE_LOADED);
  EXPECT_STREQ(buf, "Error initializing message file ''");

  std::strcpy(buf, "untouched");
  EXPECT_EQ(msgfile_get_text(buf, 0x8c89001, "%s", "7"), MSGFILE_BAD_ARGS);  // %d against %s
  EXPECT_EQ(msgfile_get_text(buf, 0x8c8956a, "%s", "7"), MSGFILE_BAD_ARGS);  // one too few
  EXPECT_EQ(msgfile_get_text(buf, 0x8c8957a, "%q", "7"), MSGFILE_BAD_ARGS);  // bad type list
  EXPECT_STREQ(buf, "untouched");
  EXPECT_EQ(msgfile_get_text(buf, 0x8c89999, "%s", "7"), MSGFILE_NOT_FOUND_TEXT);
  EXPECT_STREQ(buf, "untouched");
}

TEST_F(MsgFiles, TextIsFoundAmongAllFilesAndCloseUnloadsOneFile) {
  const auto a = write("first.msg", "0x8848009 From first\n");
  const auto b = write("second.msg", "0x8848009 From second\n0x8e88306 Banner\n");
  ASSERT_EQ(msgfile_open(a.c_str(), 0), MSGFILE_LOADED);
  ASSERT_EQ(msgfile_open(b.c_str(), 0), MSGFILE_LOADED);
  EXPECT_EQ(text_of(0x8848009), "From first");
  EXPECT_EQ(text_of(0x8e88306), "Banner");

  char id[MSGFILE_TEXT_MAX];
  EXPECT_EQ(msgfile_check_code(id, 0x8e88306, 0, 0, 0, 0), MSGFILE_LOADED);
  EXPECT_STREQ(id, "SECOND-0x8e88306");
  EXPECT_EQ(msgfile_check_code(nullptr, 0x8848009, 0, 0, 0, 0), MSGFILE_LOADED);
  EXPECT_EQ(msgfile_check_code(id, 0x8848011, 0, 0, 0, 0), MSGFILE_NOT_FOUND_TEXT);

  EXPECT_EQ(msgfile_close(a.c_str()), MSGFILE_LOADED);
  EXPECT_EQ(text_of(0x8848009), "From second");
  EXPECT_EQ(msgfile_close(a.c_str()), MSGFILE_NOT_LOADED);
  // The same file named by another spelling of its path.
  const auto other = (dir_ / "." / "second.msg").string();
  EXPECT_EQ(msgfile_close(other.c_str()), MSGFILE_LOADED);
  EXPECT_EQ(text_of(0x8e88306), "<none>");
  const char* raw = nullptr;
  int len = -1;
  EXPECT_EQ(msgfile_get_raw_text(&raw, &len, 0x8e88306), MSGFILE_NOT_FOUND_TEXT);
}

TEST_F(MsgFiles, LoadingAgainReplacesTextsUnlessSkipRequestedOrMalformed) {
  const auto p = write("again.msg", "0x8848009 Old\n");
  ASSERT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED);
  std::ofstream(p, std::ios::binary) << "0x8848009 New\n";
  EXPECT_EQ(msgfile_open(p.c_str(), 5), MSGFILE_ALREADY_LOADED);
  EXPECT_EQ(text_of(0x8848009), "Old");
  EXPECT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_LOADED);
  EXPECT_EQ(text_of(0x8848009), "New");
  // A malformed version does not take away what was loaded.
  std::ofstream(p, std::ios::binary) << "0x8848009 %n\n";
  EXPECT_EQ(msgfile_open(p.c_str(), 0), MSGFILE_MALFORMED);
  EXPECT_EQ(text_of(0x8848009), "New");
}

}  // namespace
