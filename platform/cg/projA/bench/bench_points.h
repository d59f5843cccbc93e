// The point set of the projection benchmarks: 1,000,000 geographic points
// spread over UTM zone 31 (0..6 E, 0..84 N) and, for the conic, over the
// conterminous United States, from a fixed linear congruential sequence.
#pragma once

#include <cstdint>
#include <vector>

struct bench_ll {
  double lon_deg, lat_deg;
};

inline std::vector<bench_ll> bench_points(double lon_min, double lon_max, double lat_min,
                                          double lat_max, std::size_t count = 1000000) {
  std::vector<bench_ll> pts(count);
  std::uint64_t s = 0x9e3779b97f4a7c15ull;
  auto next = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  };
  for (auto& p : pts) {
    p.lon_deg = lon_min + (lon_max - lon_min) * next();
    p.lat_deg = lat_min + (lat_max - lat_min) * next();
  }
  return pts;
}
