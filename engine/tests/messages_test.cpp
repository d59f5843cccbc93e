// Every status the engine's datum and height routines can show has a text
// in the message files.
#include <gtest/gtest.h>

#include <string>

#include "platform/cg/cg_datum.h"
#include "platform/cg/cg_grid.h"
#include "platform/msgfile/msgfile.h"
#include "qor/status_engine.h"

namespace {

TEST(EngineMessages, EveryDatumAndHeightCodeHasAText) {
  const std::string cfg = std::string(QOR_TEST_QORDIR) + "/cfg/";
  for (const char* f : {"qormsg.msg", "pnvtrc.msg"})
    ASSERT_EQ(msgfile_open((cfg + f).c_str(), 0), MSGFILE_LOADED) << f << msgfile_last_error();
  constexpr struct {
    const char* source;
    qor_status code;
  } kCases[] = {
      {"regression model without coefficients", QOR_E_DT_NO_COEFFICIENTS},
      {"undulation model", QOR_E_UNDL_MODEL},
      {"not applicable", QOR_E_NOT_APPLICABLE},
      {"datum model domain", CG_E_DT_DOMAIN},
      {"datum model coefficients", CG_E_DT_BAD_MODEL},
      {"datum model inverse", CG_E_DT_NO_CONVERGENCE},
      {"grid cannot be read", CG_E_GRID_OPEN},
      {"grid malformed", CG_E_GRID_FORMAT},
      {"point outside the grid", CG_E_GRID_OUTSIDE},
  };
  for (const auto& c : kCases) {
    char text[MSGFILE_TEXT_MAX] = {};
    EXPECT_TRUE(msgfile_check_code(text, c.code, 0, 0, 0, 0) & 1) << c.source;
    EXPECT_NE(text[0], '\0') << c.source;
  }
}

}  // namespace
