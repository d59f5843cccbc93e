#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/fake_host.h"
#include "platform/msgfile/msgfile.h"
#include "services/services.h"

namespace fs = std::filesystem;

namespace {

// A QORDIR of its own with the program's three message files.
class MsgText : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host_reset();
    root_ = fs::temp_directory_path() /
            ("qor_msgtext_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "cfg");
    write("qorrc.msg", "0x8e88306 Banner text\n");
    write("qormsg.msg", "0x8848009 Success\n0x8848092 Unexpected input\n");
    write("pnvtrc.msg", "# none\n");
    old_ = std::getenv("QORDIR");
    setenv("QORDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    qor_status st;
    QORclose_message_files(&st);
    if (!old_.empty()) setenv("QORDIR", old_.c_str(), 1);
    fs::remove_all(root_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "cfg" / name, std::ios::binary) << text;
  }
  static std::string lookup(qor_status code, qor_status& st) {
    char buf[QOR_MSG_TEXT_MAX] = "untouched";
    QORget_msg_text(code, buf, &st);
    return buf;
  }
  fs::path root_;
  std::string old_;
};

TEST_F(MsgText, FirstLookupLoadsTheFilesOnce) {
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "Banner text");
  EXPECT_EQ(st, QOR_S_SUCCESS);
  // A later lookup loads nothing: a changed file on disk is not seen.
  write("qorrc.msg", "0x8e88306 Changed\n");
  EXPECT_EQ(lookup(0x8e88306, st), "Banner text");
  EXPECT_EQ(lookup(0x8848092, st), "Unexpected input");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, MissingFileFailsEveryLookupAndRetriesTheLoad) {
  fs::remove(root_ / "cfg" / "qormsg.msg");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
  // qorrc.msg is loaded again at the next lookup: its new text shows.
  write("qorrc.msg", "0x8e88306 Second\n");
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
  char raw[MSGFILE_TEXT_MAX];
  ASSERT_EQ(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
  EXPECT_STREQ(raw, "Second");
  // Once the file is there, the lookup succeeds.
  write("qormsg.msg", "0x8848009 Success\n");
  EXPECT_EQ(lookup(0x8e88306, st), "Second");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, MalformedFileCountsAsNotLoaded) {
  write("pnvtrc.msg", "0x9a48009 %n\n");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_MSG_FILES);
}

TEST_F(MsgText, NoQordirNoTextAndLongText) {
  unsetenv("QORDIR");
  qor_status st = 0;
  EXPECT_EQ(lookup(0x8e88306, st), "untouched");
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  setenv("QORDIR", root_.c_str(), 1);

  EXPECT_EQ(lookup(0x8848011, st), "untouched");
  EXPECT_EQ(st, QOR_E_NO_TEXT);

  qor_status closed = 0;
  QORclose_message_files(&closed);
  const std::string t255(255, 'w');
  write("qorrc.msg", "0x8e88306 " + t255 + "\n0x8e8830e Value %s of %d\n");
  EXPECT_EQ(lookup(0x8e88306, st), t255);
  // A text that asks for arguments is given as stored: none are read.
  EXPECT_EQ(lookup(0x8e8830e, st), "Value %s of %d");
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

TEST_F(MsgText, CloseWithoutQordirUnloadsNothing) {
  qor_status st = 0;
  lookup(0x8e88306, st);
  unsetenv("QORDIR");
  QORclose_message_files(&st);
  EXPECT_EQ(st, QOR_E_NO_QORDIR);
  char raw[MSGFILE_TEXT_MAX];
  EXPECT_EQ(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
  setenv("QORDIR", root_.c_str(), 1);
  QORclose_message_files(&st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_NE(msgfile_get_text(raw, 0x8e88306, nullptr), MSGFILE_LOADED);
}

TEST(ReportError, ShowsTextOrTheCodesText) {
  fake_host_reset();
  setenv("QORDIR", QOR_TEST_QORDIR, 1);
  qor_status st = 0;
  QORreport_error("Plain words", 0, &st);
  EXPECT_TRUE(qor_ok(st));
  QORreport_error(nullptr, QOR_E_UNEXPECTED_INPUT, &st);
  QORreport_error(nullptr, 0x884fff2u, &st);  // no text: an empty box
  const auto boxes = fake_host_boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Plain words");
  EXPECT_EQ(boxes[1].text, "Unexpected input");
  EXPECT_EQ(boxes[2].text, "");
  EXPECT_EQ(boxes[0].buttons, HOST_BOX_OK);
  const std::string long_text(300, 'L');
  QORreport_error(long_text.c_str(), 0, &st);
  EXPECT_EQ(fake_host_boxes().back().text, std::string(255, 'L'));
  qor_status closed;
  QORclose_message_files(&closed);
}

// The installed message files load and hold the texts the program shows.
TEST(InstalledMessageFiles, LoadAndHoldTheProgramsTexts) {
  for (const char* name : {"qorrc.msg", "qormsg.msg", "pnvtrc.msg", "orvdpmsg.msg"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/" + name;
    ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  }
  const qor_status codes[] = {0x8e88306u, QOR_S_SUCCESS, QOR_E_NOT_APPLICABLE,
                              QOR_E_UNEXPECTED_INPUT, QOR_E_NO_QORDIR, QOR_E_MSG_FILES,
                              QOR_E_NO_TEXT, QOR_E_QORDIR_TOO_LONG, QOR_E_NO_DGNNAM};
  for (const qor_status c : codes) {
    SCOPED_TRACE(c);
    char buf[MSGFILE_TEXT_MAX];
    ASSERT_EQ(msgfile_get_text(buf, c, ""), MSGFILE_LOADED);
    EXPECT_LE(std::strlen(buf), 60u);  // fits a message field
  }
  for (const char* name : {"qorrc.msg", "qormsg.msg", "pnvtrc.msg", "orvdpmsg.msg"})
    msgfile_close((std::string(QOR_TEST_QORDIR) + "/cfg/" + name).c_str());
}

}  // namespace
