// Named definitions that reach the design file's units: the primary
// recalled by name (with the working units rebuilt when it turns geographic
// or stops being so, and a fitted plane transformation kept), the working
// and paper units recalled by name, and each of them failing at any I/O
// call of the host on the design file, which leaves the live records, the
// host's unit settings and the design file as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/proj_engine.h"
#include "model/cs_types.h"
#include "qor/status_storage.h"
#include "storage/dgn_header.h"
#include "storage/elem_scan.h"
#include "storage/named_defs.h"
#include "storage/tests/named_fixture.h"

namespace {

using namespace namedtest;

class NamedUnits : public NamedTest {
 protected:
  qor_named_result save_cs(const char* name, const cs_rec* cs) {
    qor_named_result r;
    QORsave_named_cs(name, cs, &r);
    EXPECT_EQ(r.status, QOR_S_SUCCESS) << name;
    EXPECT_EQ(r.close, QOR_S_SUCCESS) << name;
    return r;
  }
  // The live primary replaced by rec, and stored.
  void store_primary(const cs_rec& rec) {
    std::memcpy(QORprimary, &rec, sizeof rec);
    qor_status st = 0;
    QORwrite_primary_cs_elem(QORprimary, &st);
    ASSERT_EQ(st, QOR_S_SUCCESS);
  }
  struct dgn_units {
    std::int16_t code;
    std::int32_t sub, uor;
  };
  static dgn_units active_units() {
    dgn_units u{};
    qor_status st = 0;
    QORget_active_dgn_units(&u.code, &u.sub, &u.uor, &st);
    EXPECT_TRUE(qor_ok(st)) << std::hex << st;
    return u;
  }
};

TEST_F(NamedUnits, APrimarySavedChangedAndRecalledIsStoredAgain) {
  const std::string dgn = load_pair();
  const double lon0 = QORprimary->lon0;
  save_cs("mine", QORprimary);
  store_primary(make_cs(false, false, 1, kSub, kUor, "33"));
  ASSERT_NE(QORprimary->lon0, lon0);
  qor_named_result r;
  QORrecall_named_primary("mine", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(r.close, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->lon0, lon0);
  EXPECT_EQ(QORprimary->uor_per_m, 10000.0) << "the design file's units";
  const cs_rec recalled = *QORprimary;
  qor_status st = 0;
  QORload_definitions(dgn.c_str(), &st);
  ASSERT_EQ(st, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->lon0, lon0);
  const cs_elem stored = elem_of(*QORprimary);
  EXPECT_EQ(std::memcmp(stored.bytes, elem_of(recalled).bytes, CS_ELEM_SIZE), 0);
}

// A primary that turns geographic gets working units in degrees (60 minutes
// of 60000 UORs); turned back it gets metres of 1000 UORs.
TEST_F(NamedUnits, APrimaryTurningGeographicRebuildsTheWorkingUnits) {
  load_pair();
  save_cs("utm", QORprimary);
  save_cs("geo", QORsecondary);
  ASSERT_EQ(active_units().sub, kSub);
  qor_named_result r;
  QORrecall_named_primary("geo", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
  dgn_units u = active_units();
  EXPECT_EQ(u.sub, 60);
  EXPECT_EQ(u.uor, 60000);
  EXPECT_EQ(fake_host_setting("SU.CHR").value(), (std::vector<unsigned char>{'M', 'N'}));
  QORrecall_named_primary("utm", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->cs_type, CS_TYPE_UTM);
  u = active_units();
  EXPECT_EQ(u.sub, 1000);
  EXPECT_EQ(u.uor, 1);
  EXPECT_EQ(QORprimary->uor_per_m, 1000.0);
}

// A fitted plane transformation stays: the units are read again, but the
// working units are not rebuilt and the constants not recomputed.
TEST_F(NamedUnits, ARecallKeepsAFittedPlaneTransformation) {
  const std::string dgn = load_pair();
  save_cs("mine", QORprimary);
  cs_rec fitted = *QORprimary;
  fitted.dgn_matrix_frozen = 1;
  fitted.dgn_matrix[1] = 0.25;
  fitted.dgn_x0 = 12345;
  store_primary(fitted);
  const auto settings = host_unit_settings();
  qor_named_result r;
  QORrecall_named_primary("mine", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  EXPECT_EQ(QORprimary->dgn_matrix_frozen, 1);
  EXPECT_EQ(QORprimary->dgn_matrix[1], 0.25);
  EXPECT_EQ(QORprimary->dgn_x0, 12345);
  EXPECT_TRUE(host_unit_settings() == settings);
}

// Whatever I/O call of the host fails, a recall of the primary that turns
// it geographic (settings, header and element written) either succeeds or
// leaves everything as it was.
TEST_F(NamedUnits, ARecallFailingAtAnyDesignFileCallChangesNothing) {
  const std::string dgn = load_pair();
  save_cs("geo", QORsecondary);
  const live_state before = live_state::now(dgn);
  int failed = 0;
  const int calls = design_faults::each_call(
      [&] {
        before.restore(dgn);
        qor_named_result r;
        QORrecall_named_primary("geo", &r);
        EXPECT_NE(r.status, QOR_E_NOT_PUT_BACK);
        return qor_ok(r.status);
      },
      [&](bool ok) {
        if (ok) {
          EXPECT_EQ(QORprimary->cs_type, CS_TYPE_GEOGRAPHIC);
          EXPECT_EQ(active_units().sub, 60);
          cs_rec stored{};
          qor_status st = 0;
          QORload_primary_cs(dgn.c_str(), &stored, &st);
          EXPECT_EQ(stored.cs_type, CS_TYPE_GEOGRAPHIC) << "the element holds it";
          return;
        }
        ++failed;
        EXPECT_TRUE(before.same(dgn));
      });
  EXPECT_GT(calls, 10);
  EXPECT_GT(failed, 5);
}

// The working units saved in one design file and recalled in another with
// a global origin: the origin, the settings and the header follow.
TEST_F(NamedUnits, WorkingUnitsRecalledByNameReachTheDesignFile) {
  load_pair();
  qor_named_result r;
  QORsave_named_wu("pair", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  ASSERT_EQ(r.close, QOR_S_SUCCESS);
  const std::string other = copy("m_mm_2d_offset.dgn");
  ASSERT_TRUE(fake_host_open_design(other));
  qor_status st = 0;
  QORload_definitions(other.c_str(), &st);
  ASSERT_TRUE(qor_ok(st)) << std::hex << st;
  double x = 0, y = 0, z = 0;
  QORget_dgn_global_origin(&x, &y, &z, &st);
  ASSERT_NE(x, 0.0);
  const live_state before = live_state::now(other);
  int failed = 0;
  design_faults::each_call(
      [&] {
        before.restore(other);
        QORrecall_named_wu("pair", &r);
        return qor_ok(r.status);
      },
      [&](bool ok) {
        if (!ok) {
          ++failed;
          EXPECT_TRUE(before.same(other));
          return;
        }
        QORget_dgn_global_origin(&x, &y, &z, &st);
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
        EXPECT_EQ(fake_host_setting("GOXUOR").value(), std::vector<unsigned char>(8, 0));
        // The element holds the primary of the new units.
        cs_rec stored{};
        QORload_primary_cs(other.c_str(), &stored, &st);
        EXPECT_TRUE(qor_ok(st));
        EXPECT_EQ(stored.dgn_x0, QORprimary->dgn_x0);
      });
  EXPECT_GT(failed, 3);
  // A name that is not there changes nothing.
  before.restore(other);
  const live_state now = live_state::now(other);
  QORrecall_named_wu("absent", &r);
  EXPECT_EQ(r.status, QOR_E_PF_NO_ELEMENT);
  expect_unchanged(now, other);
}

TEST_F(NamedUnits, PaperUnitsRecalledByNameBringTheMapScaleBack) {
  const std::string dgn = load_pair();
  qor_named_result r;
  QORsave_named_pu("full", &r);
  ASSERT_EQ(r.status, QOR_S_SUCCESS);
  const double scale = QORprimary->map_scale;
  cs_rec half = *QORprimary;
  half.map_scale = scale / 2;
  qor_status st = 0;
  QORcalc_cs_constants(&half, QOR_CONST_PRIMARY, &st);
  ASSERT_TRUE(qor_ok(st));
  store_primary(half);
  const live_state before = live_state::now(dgn);
  int failed = 0;
  design_faults::each_call(
      [&] {
        before.restore(dgn);
        QORrecall_named_pu("full", &r);
        return qor_ok(r.status);
      },
      [&](bool ok) {
        if (!ok) {
          ++failed;
          EXPECT_TRUE(before.same(dgn));
          return;
        }
        EXPECT_EQ(QORprimary->map_scale, scale);
        cs_rec stored{};
        QORload_primary_cs(dgn.c_str(), &stored, &st);
        EXPECT_EQ(stored.map_scale, scale);
      });
  EXPECT_GT(failed, 3);
}

}  // namespace
