// The input loop's command branches: a converted key-in whose point is
// queued back to its sender, a key-in ended by another command that is
// queued again, and a table command whose arriving command is re-queued by
// the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "shell/tests/command_fixture.h"

using namespace cmdtest;

namespace {

class Loop : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    qor_status st = 0;
    char cfg[QOR_PATH_MAX];
    QORget_cfg_dir(cfg, &st);
    ASSERT_EQ(host_load_command_table((std::string(cfg) + "qorcmds.rsc").c_str()), 0);
  }
  // Serves input until the fake host's input ends; the kinds the waits gave.
  std::vector<int> serve() {
    std::vector<int> kinds;
    for (int k = QORserve_input(&st_); k != FAKE_HOST_END; k = QORserve_input(&st_))
      kinds.push_back(k);
    return kinds;
  }
  static std::vector<std::string> point_lines() {
    std::vector<std::string> out;
    for (const auto& l : fake_host_lines())
      if (l.rfind("point:", 0) == 0) out.push_back(l);
    return out;
  }
  static long count(const std::string& call) {
    const auto c = fake_host_calls();
    return std::count(c.begin(), c.end(), call);
  }
  qor_main_state st_{};
};

TEST_F(Loop, TypedKeyInBecomesADataPointForTheHost) {
  const auto ref = reference("key_ll").front();
  fake_host_input("ll=40.5, -92.75");
  EXPECT_EQ(serve(), std::vector<int>{INPUT_COMMAND});
  const auto queued = fake_host_queued();
  ASSERT_EQ(queued.size(), 1u);
  ASSERT_EQ(queued[0].size(), 140u);
  EXPECT_EQ(rec_get_i16(queued[0].data(), 0), 512);
  EXPECT_EQ(queued[0][12], 0);  // typed by the user: empty destination, the host takes it
  const std::int32_t x = std::lround(ref.out[0] * kUorPerM), y = std::lround(ref.out[1] * kUorPerM);
  EXPECT_EQ(point_lines(), std::vector<std::string>{"point: " + std::to_string(x) + " " +
                                                    std::to_string(y) + " 0"});
  const std::vector<std::string> want = {"host_start_command", "host_end_command USER",
                                         "host_queue_input 140"};
  const auto calls = fake_host_calls();
  EXPECT_TRUE(std::search(calls.begin(), calls.end(), want.begin(), want.end()) != calls.end());
}

TEST_F(Loop, KeyInSentByAnotherTaskGoesBackToThatTask) {
  command_rec c{};
  ASSERT_EQ(QORfilter_key_in(&c, "en=412345.67, 4321987.65"), 0);
  fake_host_queue_from("SURVEY", &c, c.length);
  EXPECT_EQ(QORserve_input(&st_), INPUT_COMMAND);
  const auto queued = fake_host_queued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(queued[0].data() + 12)), "SURVEY");
  EXPECT_EQ(rec_get_i32(queued[0].data(), 56), 41234567);
  EXPECT_EQ(count("host_end_command SURVEY"), 1);
}

TEST_F(Loop, CommandThatEndsAKeyInPromptRunsNext) {
  fake_host_input("ll=");
  fake_host_input("qor readout en");
  fake_host_input(point_line(41234567, 432198765));
  fake_host_input(":reset");
  EXPECT_EQ(serve(), (std::vector<int>{INPUT_COMMAND, INPUT_COMMAND}));
  // The key-in queued the arriving command unchanged; the host delivered it
  // to the next top-level wait and the readout ran.
  const auto queued = fake_host_queued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(rec_get_i32(queued[0].data(), 36), CMD_READOUT_EN);
  EXPECT_EQ(results(), std::vector<std::string>{"412345.6700, 4321987.6500"});
  EXPECT_EQ(count("host_begin_command USER"), 1);
  EXPECT_EQ(count("host_finish_command 5"), 1);
}

TEST_F(Loop, ResetAtAKeyInPromptPlacesNothing) {
  fake_host_input("sen=");
  fake_host_input(":reset");
  EXPECT_EQ(serve(), std::vector<int>{INPUT_COMMAND});
  EXPECT_TRUE(fake_host_queued().empty());
  EXPECT_TRUE(point_lines().empty());
}

TEST_F(Loop, CommandArrivingDuringAReadoutIsRequeuedByTheHost) {
  fake_host_input("qor readout ll");
  fake_host_input("qor readout en");
  fake_host_input(point_line(41234567, 432198765));
  fake_host_input(":reset");
  EXPECT_EQ(serve(), (std::vector<int>{INPUT_COMMAND, INPUT_COMMAND}));
  EXPECT_EQ(count("host_finish_command 1"), 1);  // the first readout, ended by the second
  EXPECT_EQ(count("host_finish_command 5"), 1);  // the second, ended by the reset
  EXPECT_EQ(results(), std::vector<std::string>{"412345.6700, 4321987.6500"});
  const auto f3 = field_lines(3);
  EXPECT_EQ(f3.front(), "Units: Latitude, Longitude (deg)");
  EXPECT_NE(std::find(f3.begin(), f3.end(), "Units: Easting, Northing (m)"), f3.end());
}

TEST_F(Loop, RefusedCommandIsFinishedAsDone) {
  prim_.cs_type = CS_TYPE_GEOGRAPHIC;
  fake_host_input("qor readout en");
  fake_host_input("en=1,2");
  EXPECT_EQ(serve(), (std::vector<int>{INPUT_COMMAND, INPUT_COMMAND}));
  EXPECT_EQ(count("host_finish_command 13"), 1);
  EXPECT_EQ(fake_host_field(6), text_of(QOR_E_CMD_NOT_ALLOWED));
  EXPECT_TRUE(fake_host_queued().empty());
}

}  // namespace
