// Every status the model reports has a text in the program's message file,
// and the file loads as a whole (texts from several owners merge into it).
#include <gtest/gtest.h>

#include <string>

#include "platform/msgfile/msgfile.h"
#include "qor/status_model.h"

namespace {

TEST(ModelMessages, EveryModelCodeHasAText) {
  const std::string path = std::string(QOR_TEST_QORDIR) + "/cfg/qormsg.msg";
  ASSERT_EQ(msgfile_open(path.c_str(), 0), MSGFILE_LOADED) << msgfile_last_error();
  constexpr struct {
    const char* source;
    qor_status code;
  } cases[] = {
      {"bad text", QOR_E_BAD_TEXT},
      {"units file not opened", QOR_E_UOM_OPEN},
      {"linear table full", QOR_W_UOM_LIN_FULL},
      {"angular table full", QOR_W_UOM_ANG_FULL},
      {"area table full", QOR_W_UOM_AREA_FULL},
      {"volume table full", QOR_W_UOM_VOL_FULL},
      {"working unit", QOR_E_WU_UNIT},
      {"paper scale", QOR_E_PU_SCALE},
      {"paper scale range", QOR_E_PU_SCALE_RANGE},
      {"paper resolution", QOR_E_PU_RESOLUTION},
      {"paper unit", QOR_E_PU_UNIT},
      {"paper unit range", QOR_E_PU_UNIT_RANGE},
      {"geographic unit", QOR_E_FMT_GEO_UNIT},
      {"projection unit", QOR_E_FMT_PROJ_UNIT},
      {"height unit", QOR_E_FMT_HGT_UNIT},
      {"geocentric unit", QOR_E_FMT_XYZ_UNIT},
      {"distance unit", QOR_E_FMT_DIS_UNIT},
      {"angle unit", QOR_E_FMT_ANG_UNIT},
      {"area unit", QOR_E_FMT_AREA_UNIT},
      {"volume unit", QOR_E_FMT_VOL_UNIT},
      {"other unit", QOR_E_FMT_OTHER_UNIT},
      {"precision", QOR_E_FMT_PREC},
  };
  for (const auto& c : cases) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c.code, 0, 0, 0, 0) & 1) << c.source;
    EXPECT_NE(text[0], '\0') << c.source;
  }
  msgfile_close(path.c_str());
}

}  // namespace
