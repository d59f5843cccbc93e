// Display start-up through the fake host: the forms library's folders, the
// application folder and icon, the host's colours, the colour hook and the
// host's notifications; the stand-alone palette from a colour file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/orv.h"
#include "common/orv_internal.h"
#include "platform/forms/forms_log.h"
#include "platform/host/fake_host.h"
#include "common/tests/orv_test_support.h"
#include "platform/msgfile/msgfile.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const std::string kSamples = std::string(QOR_TEST_SOURCE_DIR) + "/../../samples";

using orv_test::drain;
using orv_test::text_of;

// A copy of the kept palette, through the window path of ORVset_display_palette.
orv_log_palette kept_palette() {
  orv_log_palette* copy = nullptr;
  static const int window = 0;
  EXPECT_EQ(ORVset_display_palette(&window, &copy, nullptr), ORV_S_SUCCESS);
  orv_log_palette p{};
  if (copy != nullptr) p = *copy;
  ORVfree(copy);
  return p;
}

bool entry_is(const orv_log_palette& p, int i, int r, int g, int b) {
  return p.entries[i].red == r && p.entries[i].green == g && p.entries[i].blue == b;
}

int previous_hook(int, int color) { return 100 + color; }

class Display : public ::testing::Test {
 protected:
  void SetUp() override {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(msgfile_open((std::string(QOR_TEST_QORDIR) + "/cfg/orvdpmsg.msg").c_str(),
                             MSGFILE_OPT_SKIP_LOADED) & 1);
    unsetenv("ORVFONTSIZE");
    unsetenv("ACTIVEPROJECT");
    fake_host_reset();
    forms_log_reset();
    orv::reset_display();
    ORVclear_msg_stack();
    dir_ = fs::temp_directory_path() / ("qor_display_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    for (const char* d : {"app/cfg", "app/forms/15", "app/forms/12", "other/forms/15", "other/sym"})
      fs::create_directories(dir_ / d);
    std::ofstream(dir_ / "app/readme.txt") << "application folder\n";
    fs::copy_file(std::string(QOR_TEST_QORDIR) + "/cfg/applic.ico", dir_ / "app/cfg/applic.ico");
    list_ = (dir_ / "app").string() + ";" + (dir_ / "other").string() + "/";
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ORVclear_msg_stack();
  }
  std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
  qor_status start(int type = ORV_DISPLAY_HOST, const char* palette = nullptr) {
    qor_status st = 0;
    const qor_status r = ORVinit_display(list_.c_str(), nullptr, type, palette, &st);
    EXPECT_EQ(r, st);
    return r;
  }
  fs::path dir_;
  std::string list_;
};

TEST_F(Display, StartUpBesideTheHost) {
  ASSERT_EQ(start(), ORV_S_SUCCESS) << drain()[0];
  EXPECT_EQ(fake_host_calls(), (Strings{"host_reset_input_state", "host_set_input_wake_mask 255",
                                        "host_get_color_table 0", "host_set_notify_handler 3",
                                        "host_set_notify_handler 22"}));
  const forms_record& f = forms_log();
  EXPECT_EQ(f.starts, 1);
  // Only existing folders; a folder ending with '/' gets no second one.
  EXPECT_EQ(f.form_paths, Strings{at("app/forms/15") + ";" + at("other/forms/15")});
  EXPECT_EQ(f.symbol_paths, Strings{at("other/sym")});
  EXPECT_EQ(std::string(ORVget_app_dir()), at("app"));
  EXPECT_TRUE(f.has_icon);
  EXPECT_EQ(f.icon_width, 16);
  EXPECT_EQ(f.icon_height, 16);
  EXPECT_EQ(f.icon_bytes.size(), 40u + 16 * 16 * 4 + 64);
  EXPECT_EQ(ORVget_display_type(), ORV_DISPLAY_HOST);

  // The host's colour table (the default one: the design file has none).
  const orv_log_palette p = kept_palette();
  EXPECT_EQ(p.version, ORV_PALETTE_VERSION);
  EXPECT_EQ(p.count, 256);
  EXPECT_TRUE(entry_is(p, 0, 0, 0, 0));
  EXPECT_TRUE(entry_is(p, 1, 255, 255, 255));
  EXPECT_TRUE(entry_is(p, 11, 254, 0, 96));
  EXPECT_TRUE(entry_is(p, 17, 240, 240, 240));
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 5), 5);

  // Once per process: the second call only takes the colours again.
  fake_host_reset();
  ASSERT_EQ(start(), ORV_S_SUCCESS);
  EXPECT_EQ(fake_host_calls(), Strings{"host_get_color_table 0"});
  EXPECT_EQ(forms_log().starts, 1);
  EXPECT_EQ(forms_log().form_paths.size(), 1u);
  EXPECT_EQ(forms_log().icon_calls, 1);

  // At exit the library ends host input.
  fake_host_reset();
  ORVclose_host_at_exit();
  EXPECT_EQ(fake_host_calls(), Strings{"host_end_input"});
}

TEST_F(Display, FontSizeChoosesTheFormsFolder) {
  struct Case {
    const char* value;
    const char* want;
  } cases[] = {{"12", "forms/12"}, {"", "forms/15"}, {"12a", "forms/15"}, {"1234", "forms/15"},
               {"../x", "forms/15"}};
  for (const auto& c : cases) {
    forms_log_reset();
    setenv("ORVFONTSIZE", c.value, 1);
    ORVset_forms_paths(at("app").c_str());
    EXPECT_EQ(forms_log().form_paths, Strings{at(std::string("app/") + c.want)}) << c.value;
  }
  forms_log_reset();
  ORVset_forms_paths(at("nothing").c_str());
  EXPECT_TRUE(forms_log().calls.empty()) << "no existing folder: nothing to add";
}

TEST_F(Display, JoinedFoldersStayWithinTheirBuffer) {
  char out[64];
  int count = -1;
  const std::string list = at("app") + ";" + at("other") + ";;" + std::string(200, 'x');
  const std::string first = at("app/forms/15");
  ASSERT_LT(first.size() + 1, sizeof out);
  ASSERT_GT(first.size() + 1 + at("other/forms/15").size() + 1, sizeof out);
  EXPECT_EQ(ORVjoin_existing_dirs(out, sizeof out, &count, list.c_str(), "forms/15"), 1);
  EXPECT_EQ(count, 1) << "the second folder does not fit and is left out";
  EXPECT_EQ(std::string(out), first);

  const char* cursor = ";/a/";
  char candidate[16];
  EXPECT_EQ(ORVnext_dir_in_list(&cursor, "sym", candidate, sizeof candidate), 1);
  EXPECT_STREQ(candidate, "sym") << "an empty folder gives the sub-path alone";
  EXPECT_EQ(ORVnext_dir_in_list(&cursor, "sym", candidate, sizeof candidate), 1);
  EXPECT_STREQ(candidate, "/a/sym");
  EXPECT_EQ(ORVnext_dir_in_list(&cursor, "sym", candidate, sizeof candidate), 0);
  cursor = "/a/very/long/folder";
  EXPECT_EQ(ORVnext_dir_in_list(&cursor, "sym", candidate, sizeof candidate), -1);
}

TEST_F(Display, ColourHookAnswers) {
  ASSERT_EQ(start(), ORV_S_SUCCESS);
  struct Case {
    int screen, color, want;
  } cases[] = {{0, 9000 + 5, 5},  {0, 9000 + 255, 255}, {0, 9000 - 1, -1}, {0, 9000 + 256, -1},
               {0, 13, -1},       {0, -1, -1},          {1, 9000 + 5, -1}, {0, 14, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(ORVmap_forms_color(c.screen, c.color), c.want) << c.screen << " " << c.color;
  // Colours below 14 go to the hook installed before the library's own.
  orv::reset_display();
  forms_log_reset();
  forms_set_hook(FORMS_HOOK_COLOR, reinterpret_cast<forms_hook_fn>(&previous_hook));
  ASSERT_EQ(start(), ORV_S_SUCCESS);
  EXPECT_EQ(ORVmap_forms_color(0, 13), 113);
  EXPECT_EQ(ORVmap_forms_color(0, 14), -1);
  forms_hook_fn now = nullptr;
  forms_get_hook(FORMS_HOOK_COLOR, &now);
  EXPECT_EQ(now, reinterpret_cast<forms_hook_fn>(&ORVmap_forms_color));
  std::int32_t list[ORV_COLORS] = {};
  EXPECT_EQ(ORVset_forms_color_list(2, list), -1);
}

TEST_F(Display, DesignFileColoursAndAColourChangeAtTheConsole) {
  ASSERT_TRUE(fake_host_open_design(kSamples + "/sample_2d_color.dgn"));
  ASSERT_EQ(start(), ORV_S_SUCCESS);
  orv_log_palette p = kept_palette();
  for (int c : {0, 1, 100, 255})
    EXPECT_TRUE(entry_is(p, c, c, 255 - c, (37 * c) % 256)) << c;

  fake_host_input(":color 5 1 2 3");
  fake_host_input("words the host does not know");  // ends the wait
  input_rec rec{};
  char sender[16];
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), INPUT_OTHER);
  EXPECT_EQ(fake_host_lines(), Strings{"color: 5 1 2 3"});
  p = kept_palette();
  EXPECT_TRUE(entry_is(p, 5, 1, 2, 3));
  EXPECT_TRUE(entry_is(p, 6, 6, 249, 222)) << "the others stay";

  // Another design file brings its own colours (here the default table).
  fake_host_input(":design " + kSamples + "/sample_2d.dgn");
  EXPECT_EQ(host_wait_top_level_input(&rec, sender, nullptr), FAKE_HOST_END);
  EXPECT_TRUE(entry_is(kept_palette(), 5, 255, 255, 0));
}

TEST_F(Display, NotificationsOfTheHost) {
  ASSERT_EQ(start(), ORV_S_SUCCESS);
  host_notify_fn table = fake_host_notify_handler(HOST_NOTIFY_COLOR_TABLE);
  host_notify_fn palette = fake_host_notify_handler(HOST_NOTIFY_PALETTE);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(palette, nullptr);
  std::uint32_t v[ORV_COLORS];
  for (int i = 0; i < ORV_COLORS; ++i) v[i] = 0xabcd0000u | static_cast<std::uint32_t>(i + 1);
  v[3] = 0x0000ffffu;  // -1 in its low 16 bits
  EXPECT_EQ(table(HOST_NOTIFY_COLOR_TABLE, 0, v, ORV_COLORS), 0);
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 0), 1) << "the low 16 bits";
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 3), -1) << "sign-extended";
  EXPECT_EQ(table(HOST_NOTIFY_COLOR_TABLE, 7, v, ORV_COLORS), 0) << "no such list: nothing";
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 0), 1);

  // Fewer than 256 entries are refused, and nothing changes.
  EXPECT_EQ(static_cast<qor_status>(table(HOST_NOTIFY_COLOR_TABLE, 0, v, 255)), ORV_E_SHORT_NOTIFY);
  for (auto& x : v) x = 0x00112233u;
  EXPECT_EQ(static_cast<qor_status>(palette(HOST_NOTIFY_PALETTE, 0, v, 10)), ORV_E_SHORT_NOTIFY);
  EXPECT_EQ(drain(), (Strings{text_of(ORV_E_SHORT_NOTIFY), text_of(ORV_E_SHORT_NOTIFY)}));
  EXPECT_TRUE(entry_is(kept_palette(), 9, 64, 64, 64));
  EXPECT_EQ(palette(HOST_NOTIFY_PALETTE, 0, v, ORV_COLORS), 0);
  EXPECT_TRUE(entry_is(kept_palette(), 9, 0x33, 0x22, 0x11));
}

TEST_F(Display, FailuresOfTheStart) {
  fake_host_color_table_status(1);
  EXPECT_EQ(start(), ORV_E_HOST_COLORS);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_HOST_COLORS, "1")});
  orv_log_palette* none = nullptr;
  static const int window = 0;
  EXPECT_EQ(ORVset_display_palette(&window, &none, nullptr), ORV_E_PALETTE) << "nothing kept";

  orv::reset_display();
  EXPECT_EQ(start(3), ORV_E_DISPLAY_TYPE);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_DISPLAY_TYPE)});

  // A missing readme.txt or icon is no failure.
  orv::reset_display();
  forms_log_reset();
  fake_host_color_table_status(0);
  fs::remove(dir_ / "app/readme.txt");
  EXPECT_EQ(start(), ORV_S_SUCCESS);
  EXPECT_STREQ(ORVget_app_dir(), "");
  EXPECT_EQ(forms_log().icon_calls, 0);
}

TEST_F(Display, StandAlonePaletteFromAColourFile) {
  ASSERT_EQ(start(ORV_DISPLAY_STANDALONE, (kSamples + "/sample_2d_color.dgn").c_str()),
            ORV_S_SUCCESS)
      << drain()[0];
  EXPECT_EQ(fake_host_calls(), Strings{}) << "the host is not asked";
  // True colour, 236 colours of which 32 reserved: black, white, the three
  // fixed colours, then the first 199 table colours.
  const orv_log_palette p = kept_palette();
  EXPECT_EQ(p.count, 2 + 3 + 199);
  EXPECT_TRUE(entry_is(p, 5, 0, 255, 0));
  EXPECT_EQ(p.entries[5].flags, ORV_PAL_NOCOLLAPSE);
  EXPECT_TRUE(entry_is(p, 5 + 198, 198, 57, (37 * 198) % 256));
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 0), 0x01000005);
  EXPECT_EQ(ORVmap_forms_color(0, 9000 + 198), 0x01000005 + 198);

  // A file of 768 bytes of colours, and one that is not there.
  orv::reset_display();
  std::string raw(768, '\0');
  for (int c = 0; c < 256; ++c) raw[3 * c] = static_cast<char>(c);
  std::ofstream(at("colors.pal"), std::ios::binary) << raw;
  ASSERT_EQ(start(ORV_DISPLAY_STANDALONE, at("colors").c_str()), ORV_S_SUCCESS);
  EXPECT_TRUE(entry_is(kept_palette(), 5 + 7, 7, 0, 0));
  orv::reset_display();
  EXPECT_EQ(start(ORV_DISPLAY_STANDALONE, at("none").c_str()), ORV_E_NOT_FOUND);
  EXPECT_EQ(drain(), Strings{text_of(ORV_E_NOT_FOUND, at("none.pal").c_str())});
  orv::reset_display();
  std::ofstream(at("short.pal"), std::ios::binary) << "abc";
  EXPECT_EQ(start(ORV_DISPLAY_STANDALONE, at("short.pal").c_str()), ORV_E_FILE_OPEN);
  drain();
}

}  // namespace
