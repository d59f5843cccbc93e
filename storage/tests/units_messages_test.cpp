// Every status of the coordinate-system section and the units has a text.
#include <gtest/gtest.h>

#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_units.h"

namespace {

// Loads the shipped message file and looks up each listed status, so a code added without a text
// fails here.
TEST(UnitsMessages, EveryCodeHasAText) {
  const std::string cfg = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(cfg.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr qor_status codes[] = {
      QOR_E_PU_SYSTEM_TYPE,    QOR_E_WU_SYSTEM_TYPE,    QOR_E_WU_HGT_STORE,
      QOR_E_DGN_HEADER_WRITE,  QOR_E_CS_SAVE_VALUE,     QOR_E_CS_USER_ELLIPSOID,
      QOR_E_SECTION_RANGE,     QOR_E_UNITS_SCALE,       QOR_E_UOR_PER_MASTER,
      QOR_E_UOR_NOT_WHOLE,     QOR_E_HOST_SETTING,      QOR_E_UNITS_RESOLUTION,
      QOR_E_CS_DATUM_ELLIPSOID, QOR_E_MASTER_LABEL,      QOR_E_GLOBAL_ORIGIN,
  };
  for (qor_status code : codes) {
    // Zeroed for each code, so a lookup that writes nothing fails the check of the first
    // character.
    char text[MSGFILE_TEXT_MAX] = {};
    // The low bit of the result marks success; the other bits are ignored.
    EXPECT_TRUE(msgfile_check_code(text, code, 0, 0, 0, 0) & 1) << std::hex << code;
    EXPECT_NE(text[0], '\0') << std::hex << code;
  }
  msgfile_close(cfg.c_str());
}

}  // namespace
