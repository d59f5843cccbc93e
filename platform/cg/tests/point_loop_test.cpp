// The arithmetic of the vectorised point loops against the mathematics
// library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/cg/point_loop.h"

namespace {

// Units in the last place of y by which x differs from it.
double ulps(double x, double y) {
  return std::fabs(x - y) / std::ldexp(1.0, std::ilogb(y) - 52);
}

// Within one unit in the last place of the library's atan everywhere: at
// and around the bounds of the four reductions, across the decades, and at
// the special values.
TEST(PointLoop, AtanMatchesTheLibrary) {
  const double bounds[] = {0.19891236737965801, 0.66817863791929888, 1.4966057626654889,
                           5.0273394921258481, 0.41421356237309503, 1.0, 2.4142135623730949};
  double worst = 0;
  for (double b : bounds)
    for (double d = -1e-3; d <= 1e-3; d += 1e-6)
      for (double s : {1.0, -1.0}) {
        const double t = s * (b + d * b);
        worst = std::fmax(worst, ulps(cgpt::atan_arith(t), std::atan(t)));
      }
  std::uint64_t seed = 0x2545f4914f6cdd1dull;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const double m = static_cast<double>(seed >> 11) / 9007199254740992.0;
    const double t = std::ldexp(2 * m - 1, static_cast<int>(seed % 80) - 40);
    worst = std::fmax(worst, ulps(cgpt::atan_arith(t), std::atan(t)));
  }
  EXPECT_LE(worst, 1.0);
  constexpr double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(cgpt::atan_arith(inf), std::atan(inf));
  EXPECT_EQ(cgpt::atan_arith(-inf), std::atan(-inf));
  EXPECT_EQ(cgpt::atan_arith(1.0), std::atan(1.0));
  EXPECT_EQ(cgpt::atan_arith(1e-300), 1e-300);
  EXPECT_TRUE(std::signbit(cgpt::atan_arith(-0.0)));
  EXPECT_TRUE(std::isnan(cgpt::atan_arith(std::nan(""))));
}

}  // namespace
