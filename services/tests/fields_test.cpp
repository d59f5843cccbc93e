#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/fake_host.h"
#include "platform/msgfile/msgfile.h"
#include "services/services.h"

namespace {

class Fields : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_host_reset();
    setenv("QORDIR", QOR_TEST_QORDIR, 1);
    char buf[QOR_MSG_TEXT_MAX];
    qor_status st;
    QORget_msg_text(QOR_S_SUCCESS, buf, &st);  // loads the message files
    ASSERT_EQ(st, QOR_S_SUCCESS);
  }
  void TearDown() override {
    qor_status st;
    QORclose_message_files(&st);
  }
};

TEST_F(Fields, TextWritersShowClearAndRefuse) {
  struct Case {
    const char* source;
    void (*show)(const char*, qor_status*);
    void (*clear)();
    int field;
  };
  const Case cases[] = {
      {"info", QORshow_info_text, QORclear_info_field, 1},
      {"command", QORshow_command_text, QORclear_command_field, 3},
      {"prompt", QORshow_prompt_text, QORclear_prompt_field, 4},
      {"error", QORshow_error_text, nullptr, 6},
  };
  const std::string t60(60, 'a'), t61(61, 'b');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qor_status st = 0;
    c.show(t60.c_str(), &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_EQ(fake_host_field(c.field), t60);
    c.show(t61.c_str(), &st);
    EXPECT_EQ(st, QOR_E_NOT_APPLICABLE);
    EXPECT_EQ(fake_host_field(c.field), t60);  // left as it was
    if (c.clear != nullptr) {
      c.clear();
      EXPECT_EQ(fake_host_field(c.field), "");
    }
  }
}

TEST_F(Fields, CodeWritersShowTheCodesTextOrKeepTheField) {
  struct Case {
    const char* source;
    void (*show)(qor_status, qor_status*);
    int field;
  };
  const Case cases[] = {
      {"info", QORshow_info_code, 1},
      {"command", QORshow_command_code, 3},
      {"prompt", QORshow_prompt_code, 4},
      {"error", QORshow_error_code, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    qor_status st = 0;
    c.show(QOR_E_UNEXPECTED_INPUT, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_EQ(fake_host_field(c.field), "Unexpected input");
    c.show(0x884fff2u, &st);  // no text
    EXPECT_EQ(st, QOR_E_NO_TEXT);
    EXPECT_EQ(fake_host_field(c.field), "Unexpected input");
  }
}

TEST_F(Fields, CodedWritersFillArgumentsAndCutALongTextToTheField) {
  const auto path = (std::filesystem::temp_directory_path() / ("qor_fields_extra_" + std::to_string(::getpid()) + ".msg")).string();
  std::ofstream(path) << "0x884fff9 Zone %d of %s\n0x884fff1 %s\n0x884ffe9 " << std::string(61, 'q')
                       << "\n";
  ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED);
  EXPECT_EQ(QORshow_coded_msg1(0x884fff9u, 0, 32, "UTM"), 1);
  EXPECT_EQ(fake_host_field(1), "Zone 32 of UTM");
  EXPECT_EQ(QORshow_coded_msg2(0x884fff9u, 0, 5, "x"), 1);
  EXPECT_EQ(fake_host_field(2), "Zone 5 of x");
  EXPECT_EQ(QORshow_coded_msg5(0x884fff9u, 0, 6, "y"), 1);
  EXPECT_EQ(fake_host_field(5), "Zone 6 of y");
  // A formatted text longer than the field shows its first 60 bytes, never
  // half a character.
  const std::string t70(70, 'z');
  EXPECT_EQ(QORshow_coded_msg6(0x884fff1u, 0, t70.c_str()), 1);
  EXPECT_EQ(fake_host_field(6), std::string(60, 'z'));
  const std::string accented = std::string(59, 'a') + "\xc3\xa9" + "b";
  EXPECT_EQ(QORshow_coded_msg4(0x884fff1u, 0, accented.c_str()), 1);
  EXPECT_EQ(fake_host_field(4), std::string(59, 'a'));
  const std::string exact = std::string(58, 'c') + "\xc3\xa9";
  EXPECT_EQ(QORshow_coded_msg1(0x884fff1u, 0, exact.c_str()), 1);
  EXPECT_EQ(fake_host_field(1), exact);
  qor_status st = 0;
  QORshow_error_code(0x884ffe9u, &st);  // a stored text too long: the code writers cut it too
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(fake_host_field(6), std::string(60, 'q'));
  EXPECT_NE(QORshow_coded_msg3(0x884fff2u, 0), 1);  // no text
  EXPECT_EQ(fake_host_field(3), "");
  msgfile_close(path.c_str());
  std::filesystem::remove(path);
}

TEST(HelpTopic, HasNoEffect) {
  qor_status st = 0;
  QORset_help_topic("qorllr0", &st);
  EXPECT_EQ(st, QOR_S_SUCCESS);
}

}  // namespace
