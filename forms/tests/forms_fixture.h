// Fixture of the forms tests: live records of the test's own (TCBKEY) loaded
// from a copy of a design file through the fake host (the sample design
// file by default: its primary is UTM on WGS 84), the forms library on the
// shipped form files and the test's own, its output and notes collected,
// and the backups pending.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "forms/form_framework.h"
#include "model/live_records.h"
#include "platform/forms/forms_console.h"
#include "platform/forms/forms_log.h"
#include "platform/host/fake_host.h"
#include "services/services.h"
#include "storage/live_load.h"
#include "storage/tests/live_fixture.h"

namespace formstest {

inline std::vector<std::string>& painted() {
  static std::vector<std::string> v;
  return v;
}
inline std::vector<std::string>& notes() {
  static std::vector<std::string> v;
  return v;
}
inline void keep_paint(const std::string& t) { painted().push_back(t); }

// The message text of a code, "<none>" without one.
inline std::string text_of(qor_status code) {
  char t[QOR_MSG_TEXT_MAX];
  qor_status st = 0;
  QORget_msg_text(code, t, &st);
  return qor_ok(st) ? t : "<none>";
}
// A file's bytes.
inline std::vector<char> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void keep_note(const std::string& t) { notes().push_back(t); }

// The program's idle hook: every pending window message to the forms.
inline int pump() {
  window_msg m{};
  while (host_peek_window_message(&m, 1) != 0) forms_dispatch_message(&m);
  return INPUT_IDLE;
}

class FormsTest : public livetest::LiveTest {
 protected:
  void SetUp() override {
    LiveTest::SetUp();
    // The first text lookup loads the message files, as the start-up's does.
    char text[QOR_MSG_TEXT_MAX];
    qor_status loaded = 0;
    QORget_msg_text(QOR_S_SUCCESS, text, &loaded);
    ASSERT_TRUE(qor_ok(loaded));
    open_design(std::string(QOR_TEST_QORDIR) + "/../samples/sample_2d.dgn");
    forms_log_reset();
    painted().clear();
    notes().clear();
    forms_set_paint_sink(keep_paint);
    forms_set_note_sink(keep_note);
    const std::string path = std::string(QOR_TEST_QORDIR) + "/forms/15;" + QOR_TEST_SOURCE_DIR +
                             "/data";
    forms_add_form_path(path.c_str());
    cs_backup_pending = 1;
    dt_backup_pending = 1;
  }
  void TearDown() override {
    forms_log_reset();
    forms_set_paint_sink(nullptr);
    forms_set_note_sink(nullptr);
    LiveTest::TearDown();
  }
  // A copy of the design file, opened by the host, its definitions loaded.
  void open_design(const std::string& from) {
    const std::string copy = (dir_ / std::filesystem::path(from).filename()).string();
    std::filesystem::copy_file(from, copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write);
    ASSERT_TRUE(fake_host_open_design(copy));
    const auto name = fake_host_setting("DGNNAM");
    design_ = reinterpret_cast<const char*>(name->data());
    qor_status st = 0;
    QORinit_definitions(design_.c_str(), &st);
    ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  }
  // Text of a cell, at most 80 characters.
  static std::string text(forms_form f, std::int32_t g, std::int32_t row = 0) {
    char buf[81];
    forms_get_field_text(f, g, row, 0, 80, buf, nullptr, nullptr);
    return buf;
  }
  // The selected row of a gadget's list, -1 when none.
  static int selected_row(forms_form f, std::int32_t g) {
    std::int32_t n = 0;
    forms_get_list_num_rows(f, g, 0, &n);
    for (std::int32_t r = 0; r < n; ++r) {
      std::int32_t s = 0;
      forms_get_list_select(f, g, r, 0, &s);
      if (s) return r;
    }
    return -1;
  }
  static std::string list_text(forms_form f, std::int32_t g, std::int32_t row) {
    char buf[101];
    forms_get_list_text(f, g, row, 0, 100, buf, nullptr);
    return buf;
  }
  // Acts on a form as the user would (the window message applied at once).
  static int act(std::int32_t action, std::int32_t form, std::int32_t gadget,
                 const char* text = "", std::int32_t row = 0) {
    window_msg m{};
    m.action = action;
    m.form = form;
    m.gadget = gadget;
    m.row = row;
    std::strncpy(m.text, text, WINDOW_MSG_TEXT_MAX);
    return forms_dispatch_message(&m);
  }
  std::string design_;
};

}  // namespace formstest
