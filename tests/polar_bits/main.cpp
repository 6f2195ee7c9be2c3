// Prints the bits of the polar kernel's functions and colour indices over a
// fixed set of arguments and pixels. Built twice (tests/CMakeLists.txt): with
// the program's flags, and with fused multiply-add and every instruction of
// this processor allowed; the two outputs must be the same.
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "fractal/polar.h"
#include "fractal/polar_functions.h"
#include "shared/iteration.h"

namespace {

// A running hash, printed now and then so that a difference shows where.
uint64_t Hash = 1469598103934665603u;
void Take(uint64_t bits) { Hash = (Hash ^ bits) * 1099511628211u; }
void Take(double d) { Take(std::bit_cast<uint64_t>(d)); }

}  // namespace

int main() {
  std::mt19937_64 rng(2202);
  std::uniform_real_distribution<double> angle(-1300, 1300), wide(-745, 710), unit(0, 4);
  for (int i = 0; i < 200000; ++i) {
    const double x = angle(rng), e = wide(rng), u = unit(rng) - 2, v = unit(rng) - 2;
    Take(PolarSin(x));
    Take(PolarCos(x));
    Take(PolarExp(e));
    Take(PolarLog(std::exp2(e / 2)));
    Take(PolarAtan(u * 50));
    Take(PolarAtan2(u, v));
  }
  std::printf("functions %016" PRIx64 "\n", Hash);
  static_assert(Pi == 0x1.921fb54442d18p+1);
  MaxCnt = 200;
  Limit = 65536;
  const double powers[][2] = {{2, 0.5}, {3, 0.25}, {1, 0.7}, {8, 0}, {5, 0.99}};
  for (const auto &p : powers) {
    Power = static_cast<int16_t>(p[0]);
    PowerF = p[1];
    PowerN = Power + PowerF;
    for (int row = 0; row < 60; ++row)
      for (int col = 0; col < 80; ++col) Take(uint64_t{PolarIndex(-2 + col / 20.0, -1.5 + row / 20.0)});
    std::printf("power %g %016" PRIx64 "\n", PowerN, Hash);
  }
  return 0;
}
