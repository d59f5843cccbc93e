// The save and recall commands through the dispatcher on a loaded copy of a
// design file: the name from the argument or the prompt, a reset or another
// command at the prompt, unexpected input, refused names, and what each
// command shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/fake_host.h"
#include "qor/status_named.h"
#include "qor/status_shell.h"
#include "qor/status_storage.h"
#include "services/services.h"
#include "shell/commands.h"
#include "shell/tests/command_fixture.h"
#include "storage/tests/named_fixture.h"

namespace {

using namespace namedtest;
using cmdtest::table_record;
using cmdtest::text_of;

class NamedCmds : public NamedTest {
 protected:
  void SetUp() override {
    NamedTest::SetUp();
    load_pair_ = load_pair();
    cmdtest::load_message_files();
    host_set_key_in_filter(QORfilter_key_in);
    ASSERT_EQ(host_load_command_table((qordir_ / "cfg" / "qorcmds.rsc").c_str()), 0);
    mark();
  }
  void TearDown() override {
    qor_status st = 0;
    QORclose_message_files(&st);
    NamedTest::TearDown();
  }
  // The input lines, then the command with its argument, through the
  // dispatcher; the record as it came back.
  int run(std::int32_t number, const std::vector<std::string>& lines, const char* args = "",
          command_rec* out = nullptr, qor_status* status = nullptr) {
    return cmdtest::dispatch_command(number, lines, args, out, status);
  }
  // Lines of one message field since the last mark ("" = cleared).
  std::vector<std::string> field_lines(int n) const { return cmdtest::field_lines(n, mark_); }
  void mark() { mark_ = fake_host_lines().size(); }
  std::string load_pair_;
  std::size_t mark_ = 0;
};

TEST_F(NamedCmds, TheNameComesFromTheArgumentOrThePrompt) {
  EXPECT_EQ(run(CMD_SAVE_DT, {}, "given"), CMD_DONE);
  EXPECT_TRUE(field_lines(4).empty()) << "no prompt with an argument";
  EXPECT_EQ(field_lines(3), (std::vector<std::string>{text_of(QOR_T_SAVE_DT), ""}));
  EXPECT_EQ(field_lines(1), std::vector<std::string>{text_of(QOR_S_SUCCESS)});

  mark();
  EXPECT_EQ(run(CMD_SAVE_DT, {"typed name"}), CMD_DONE);
  EXPECT_EQ(field_lines(4).front(), text_of(QOR_T_PROMPT_DT_NAME));
  EXPECT_EQ(field_lines(4).back(), "");
  EXPECT_EQ(field_lines(3).back(), "");

  mark();
  qor_status st = 0;
  EXPECT_EQ(run(CMD_RECALL_DT, {}, "typed name", nullptr, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_S_SUCCESS);
  EXPECT_TRUE(field_lines(6).empty()) << "a recall shows nothing on success";
}

TEST_F(NamedCmds, AtThePromptAResetEndsACommandEndsAndOtherInputWaits) {
  // A reset: nothing is touched.
  EXPECT_EQ(run(CMD_SAVE_DT, {":reset"}), INPUT_RESET);
  EXPECT_FALSE(fs::exists(named_path(qor_named_kind::dt)));
  EXPECT_EQ(field_lines(3).back(), "");
  EXPECT_EQ(field_lines(4).back(), "");
  // A data point is unexpected; the wait goes on and a typed name ends it.
  mark();
  EXPECT_EQ(run(CMD_SAVE_DT, {":point 1 2", "after a point"}), CMD_DONE);
  EXPECT_EQ(field_lines(6), std::vector<std::string>{text_of(QOR_E_UNEXPECTED_INPUT)});
  EXPECT_TRUE(fs::exists(named_path(qor_named_kind::dt)));
  // Another command ends the handler so the input loop runs it.
  command_rec c{};
  EXPECT_EQ(run(CMD_RECALL_DT, {"ll=40,-92"}, "", &c), INPUT_COMMAND);
  EXPECT_EQ(c.number, CMD_KEY_IN_LL);
  EXPECT_STREQ(c.text, "40,-92");
  EXPECT_EQ(run(CMD_SAVE_DT, {"qor readout en"}, "", &c), INPUT_COMMAND);
  EXPECT_EQ(c.number, CMD_READOUT_EN);
}

TEST_F(NamedCmds, RefusedNamesAndFailuresAreShownInField6) {
  const std::string n40(40, 'n');
  qor_status st = 0;
  EXPECT_EQ(run(CMD_SAVE_DT, {n40}, "", nullptr, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_NAME_LENGTH);
  EXPECT_EQ(field_lines(6), std::vector<std::string>{text_of(QOR_E_NAME_LENGTH)});
  EXPECT_TRUE(field_lines(1).empty());
  EXPECT_FALSE(fs::exists(named_path(qor_named_kind::dt)));
  mark();
  EXPECT_EQ(run(CMD_RECALL_DT, {}, "absent", nullptr, &st), CMD_DONE);
  EXPECT_EQ(st, QOR_E_PF_NO_ELEMENT);
  EXPECT_EQ(field_lines(6), std::vector<std::string>{text_of(QOR_E_PF_NO_ELEMENT)});
  // A refused commit is a failure, never shown as success first.
  mark();
  PFio().rename = [](const char*, const char*) { return errno = EIO, -1; };
  EXPECT_EQ(run(CMD_SAVE_DT, {}, "refused", nullptr, &st), CMD_DONE);
  PFio_reset();
  EXPECT_EQ(st, QOR_E_COMMIT_REFUSED);
  EXPECT_EQ(field_lines(6), std::vector<std::string>{text_of(QOR_E_COMMIT_REFUSED)});
  EXPECT_TRUE(field_lines(1).empty());
  EXPECT_FALSE(fs::exists(named_path(qor_named_kind::dt)));
}

}  // namespace

namespace {

// Every save and recall command: its title, what it shows on success and
// that it ends with the fields it used cleared.
TEST_F(NamedCmds, EveryCommandShowsItsTitleAndResult) {
  const std::string archive = (dir_ / "all.pf").string();
  struct Case {
    std::int32_t number;
    qor_status title;
    const char* name;
    bool info;  // the success is shown in field 1
  };
  const Case cases[] = {
      {CMD_SAVE_PRIMARY_CS, QOR_T_SAVE_PRIMARY, "p", true},
      {CMD_SAVE_SECONDARY_CS, QOR_T_SAVE_SECONDARY, "s", true},
      {CMD_SAVE_DT, QOR_T_SAVE_DT, "d", true},
      {CMD_SAVE_WU, QOR_T_SAVE_WU, "w", true},
      {CMD_SAVE_PU, QOR_T_SAVE_PU, "u", true},
      {CMD_SAVE_ARCHIVE, QOR_T_SAVE_ARCHIVE, archive.c_str(), true},
      {CMD_RECALL_WU, QOR_T_RECALL_WU, "w", true},
      {CMD_RECALL_PRIMARY_CS, QOR_T_RECALL_PRIMARY, "s", false},
      {CMD_RECALL_SECONDARY_CS, QOR_T_RECALL_SECONDARY, "p", false},
      {CMD_RECALL_DT, QOR_T_RECALL_DT, "d", false},
      {CMD_RECALL_PU, QOR_T_RECALL_PU, "u", false},
      {CMD_RECALL_ARCHIVE, QOR_T_RECALL_ARCHIVE, archive.c_str(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(text_of(c.title));
    if (c.number == CMD_RECALL_PU) {
      // Paper units need a projected primary: the one saved as "p".
      ASSERT_EQ(run(CMD_RECALL_PRIMARY_CS, {}, "p"), CMD_DONE);
    }
    QORclear_info_field();  // the host shows changes only
    mark();
    qor_status st = 0;
    EXPECT_EQ(run(c.number, {}, c.name, nullptr, &st), CMD_DONE);
    EXPECT_EQ(st, QOR_S_SUCCESS);
    EXPECT_EQ(field_lines(3), (std::vector<std::string>{text_of(c.title), ""}));
    EXPECT_TRUE(field_lines(6).empty());
    const auto info = field_lines(1);
    if (c.info) {
      ASSERT_FALSE(info.empty());
      EXPECT_EQ(info.front(), text_of(QOR_S_SUCCESS));
    } else {
      EXPECT_TRUE(info.empty());
    }
    if (c.number == CMD_SAVE_WU) {
      EXPECT_EQ(info.back(), "") << "the working-units save clears it";
    }
  }
}

}  // namespace
