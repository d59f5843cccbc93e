// The program's Robinson tables against Robinson's published table.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/robinson.h"
#include "platform/cg/cg_proj_b.h"
#include "qor/status_services.h"

namespace {

constexpr double deg = std::numbers::pi / 180;

// Robinson (1974), as tabulated in Snyder and Voxland, An Album of Map
// Projections, USGS Professional Paper 1453 (1989), pp. 222-223: latitude,
// X (length of the parallel), Y (distance from the equator).
struct published_row {
  double lat, X, Y;
};
constexpr published_row published[] = {
    {0, 1.0000, 0.0000},  {5, 0.9986, 0.0620},  {10, 0.9954, 0.1240}, {15, 0.9900, 0.1860},
    {20, 0.9822, 0.2480}, {25, 0.9730, 0.3100}, {30, 0.9600, 0.3720}, {35, 0.9427, 0.4340},
    {40, 0.9216, 0.4958}, {45, 0.8962, 0.5571}, {50, 0.8679, 0.6176}, {55, 0.8350, 0.6769},
    {60, 0.7986, 0.7346}, {65, 0.7597, 0.7903}, {70, 0.7186, 0.8435}, {75, 0.6732, 0.8936},
    {80, 0.6213, 0.9394}, {85, 0.5722, 0.9761}, {90, 0.5322, 1.0000},
};

TEST(RobinsonTables, ReproducePublishedTableAtTheNodes) {
  static_assert(std::size(published) == QOR_ROBINSON_NODES);
  for (int i = 0; i < QOR_ROBINSON_NODES; ++i) {
    const auto& r = published[i];
    SCOPED_TRACE(r.lat);
    EXPECT_NEAR(QORrobinson_nodes[i], r.lat * deg, 1e-15);
    std::int32_t piece = -1;
    // At the node itself, and approached from the piece below.
    EXPECT_NEAR(CGrobin_cseval(r.lat * deg, QORrobinson_nodes, QORrobinson_y_table, 19, &piece),
                r.Y, 1e-15);
    EXPECT_EQ(piece, i);
    EXPECT_NEAR(CGrobin_cseval(r.lat * deg, QORrobinson_nodes, QORrobinson_x_table, 19, nullptr),
                r.X, 1e-15);
    if (i > 0) {
      const double below = QORrobinson_nodes[i] - 1e-12;
      EXPECT_NEAR(CGrobin_cseval(below, QORrobinson_nodes, QORrobinson_y_table, 19, &piece), r.Y,
                  1e-11);
      EXPECT_EQ(piece, i - 1);
      EXPECT_NEAR(CGrobin_cseval(below, QORrobinson_nodes, QORrobinson_x_table, 19, nullptr), r.X,
                  1e-11);
    }
  }
  EXPECT_EQ(QORrobinson_nodes[18], std::numbers::pi / 2);
}

TEST(RobinsonTables, FirstAndLastRowsAreTheProgramsOwn) {
  constexpr double y0[] = {0.0, 0.7104676659622208, 2.4032422567541165e-06,
                           -2.7539127691901254e-05};
  constexpr double x0[] = {1.0, 0.0, -0.23488971761059865, 0.5850192672999732};
  constexpr double y18[] = {1.0, 0.24006922664096744, 0, 0};
  constexpr double x18[] = {0.5322, -0.43430550824143654, 0, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(QORrobinson_y_table[k], y0[k]);
    EXPECT_EQ(QORrobinson_x_table[k], x0[k]);
    EXPECT_EQ(QORrobinson_y_table[72 + k], y18[k]);
    EXPECT_EQ(QORrobinson_x_table[72 + k], x18[k]);
  }
  EXPECT_EQ(QORrobinson_y_table[4], 0.062);
  EXPECT_EQ(QORrobinson_y_table[8], 0.124);
  EXPECT_EQ(QORrobinson_x_table[4], 0.9986);
  EXPECT_EQ(QORrobinson_x_table[8], 0.9954);
}

TEST(RobinsonTables, PiecesJoinSmoothly) {
  // Value, slope and curvature continuous at every inner node: the pieces
  // are one spline, so the map has no kinks between the tabulated parallels.
  for (const double* t : {QORrobinson_y_table, QORrobinson_x_table}) {
    for (int i = 0; i + 1 < QOR_ROBINSON_NODES - 1; ++i) {
      const double* r = t + 4 * i;
      const double* n = t + 4 * (i + 1);
      const double h = QORrobinson_nodes[i + 1] - QORrobinson_nodes[i];
      EXPECT_NEAR(r[0] + h * (r[1] + h * (r[2] + h * r[3])), n[0], 1e-14) << i;
      EXPECT_NEAR(r[1] + h * (2 * r[2] + 3 * h * r[3]), n[1], 1e-12) << i;
      EXPECT_NEAR(2 * r[2] + 6 * h * r[3], 2 * n[2], 1e-9) << i;
    }
  }
}

TEST(RobinsonConstant, IsTheScaledYOfTheLatitudeWithItsSign) {
  struct c {
    const char* source;
    double lat, Y;
  };
  constexpr c cases[] = {{"published Y at 40", 40, 0.4958},
                         {"published Y at 90", 90, 1.0},
                         {"equator", 0, 0.0},
                         {"published Y at 30, southern", -30, -0.3720}};
  for (const auto& k : cases) {
    double v = 1;
    qor_status st = 0;
    QORcalc_robinson_const(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table,
                           k.lat * deg, &v, &st);
    EXPECT_EQ(st, QOR_S_SUCCESS) << k.source;
    EXPECT_NEAR(v, 1.3523319842835606 * k.Y, 1e-15) << k.source;
  }
  double n = 0, s = 0;
  qor_status st = 0;
  QORcalc_robinson_const(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, 30 * deg,
                         &n, &st);
  QORcalc_robinson_const(QORrobinson_nodes, QORrobinson_y_table, QORrobinson_x_table, -30 * deg,
                         &s, &st);
  EXPECT_EQ(s, -n);
}

}  // namespace
