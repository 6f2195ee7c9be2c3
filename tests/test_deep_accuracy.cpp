// The deep engine against brute force in MPFR: spiral views at 10^20 ...
// 10^1000 for powers 2, 3 and 5, and boundary views of high counts. The
// brute force runs at two precisions, so that pixels it cannot settle show.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>

#include "deep/deep.h"
#include "tests/deep_engine_view.h"

namespace {

struct AccuracyCase {
  const char *name;
  int32_t power;
  const char *mag;
  int32_t count, width, height;
  // The centre: a spiral's point moved by these pixels, or re and im given.
  double offRe, offIm;
  const char *re, *im;
  double least;  // the share of pixels that must have the reference's count
};

void PrintTo(const AccuracyCase &c, std::ostream *os) { *os << c.name; }

long MagnitudeBits(const std::string &mag) {
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_set_str(m, mag.c_str(), 10, MPFR_RNDN);
  const long e = mpfr_get_exp(m);
  mpfr_clear(m);
  return e;
}

DeepTestView ViewOf(const AccuracyCase &c) {
  DeepTestView v{"", "", c.mag, c.count, c.power, c.width, c.height};
  if (c.re) {
    v.re = c.re;
    v.im = c.im;
  } else {
    SpiralCentre(c.power, c.mag, c.offRe, c.offIm, MagnitudeBits(c.mag) + 200, v.re, v.im);
  }
  return v;
}

std::vector<uint16_t> EngineImage(const DeepTestView &v) {
  SetDeepView(v);
  EXPECT_TRUE(DeepPrepare());
  std::vector<uint16_t> out(static_cast<size_t>(v.width) * v.height);
  DeepRows(0, v.height, out.data());
  return out;
}

// The size of the largest patch of wrong pixels that touch side by side.
int32_t LargestPatch(const std::vector<bool> &wrong, int32_t w, int32_t h) {
  std::vector<bool> seen(wrong.size());
  int32_t largest = 0;
  for (int32_t start = 0; start < w * h; ++start) {
    if (!wrong[start] || seen[start]) continue;
    std::vector<int32_t> todo{start};
    seen[start] = true;
    int32_t size = 0;
    while (!todo.empty()) {
      const int32_t p = todo.back();
      todo.pop_back();
      ++size;
      const int32_t x = p % w, y = p / w;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int32_t nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int32_t q = ny * w + nx;
        if (wrong[q] && !seen[q]) {
          seen[q] = true;
          todo.push_back(q);
        }
      }
    }
    largest = std::max(largest, size);
  }
  return largest;
}

class DeepAccuracy : public testing::TestWithParam<AccuracyCase> {};

TEST_P(DeepAccuracy, CountsOfTheBruteForce) {
  const AccuracyCase &c = GetParam();
  const DeepTestView v = ViewOf(c);
  const long bits = MagnitudeBits(c.mag);
  const std::vector<uint16_t> coarse = BruteImage(v, bits + 96);
  const std::vector<uint16_t> fine = BruteImage(v, bits + 256);
  const std::vector<uint16_t> deep = EngineImage(v);
  std::vector<bool> wrong(deep.size());
  int32_t agree = 0, unsettled = 0, escaped = 0;
  for (size_t i = 0; i < deep.size(); ++i) {
    unsettled += coarse[i] != fine[i];
    escaped += fine[i] != 0xFFFF;
    wrong[i] = deep[i] != fine[i];
    agree += !wrong[i];
  }
  const double share = static_cast<double>(agree) / deep.size();
  std::printf("%s: %.2f %% of %zu pixels, %d unsettled by the brute force, %d escaped\n", c.name,
              100 * share, deep.size(), unsettled, escaped);
  EXPECT_GE(share, c.least);
  EXPECT_LT(LargestPatch(wrong, v.width, v.height), 50);
  // A view of nothing but the inside would show nothing of the engine.
  EXPECT_GT(escaped, static_cast<int32_t>(deep.size() / 4));
}

// The spirals' centres lie a fraction of a pixel off the boundary point, so
// that the centre's own orbit escapes amid the pixels' (the reference ends).
const AccuracyCase Cases[] = {
    {"spiral_p2_1e20", 2, "1e20", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p2_1e50", 2, "1e50", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p2_1e100", 2, "1e100", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p2_1e300", 2, "1e300", 2000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p2_1e1000", 2, "1e1000", 4000, 16, 12, -0.6, 0.45, nullptr, nullptr, 0.995},
    {"spiral_p3_1e20", 3, "1e20", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p3_1e50", 3, "1e50", 1000, 32, 24, -0.4, 0.1, nullptr, nullptr, 0.995},
    {"spiral_p3_1e100", 3, "1e100", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p3_1e300", 3, "1e300", 2000, 32, 24, 0.3, -0.2, nullptr, nullptr, 0.995},
    {"spiral_p3_1e1000", 3, "1e1000", 4000, 16, 12, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p5_1e20", 5, "1e20", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p5_1e50", 5, "1e50", 1000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p5_1e100", 5, "1e100", 1000, 32, 24, 0.1, 0.4, nullptr, nullptr, 0.995},
    {"spiral_p5_1e300", 5, "1e300", 2000, 32, 24, 0.3, 0.2, nullptr, nullptr, 0.995},
    {"spiral_p5_1e1000", 5, "1e1000", 4000, 16, 12, 0.3, 0.2, nullptr, nullptr, 0.995},
    // Boundary views of high counts, their centres found by bisection to the
    // boundary: the main cardioid near seahorse valley, and power 5's set.
    {"boundary_p2_1e20", 2, "1e20", 20000, 32, 24, 0, 0, "-0.7436438870",
     "1.02155522254090869171283149571816117884172e-01", 0.85},
    {"boundary_p5_1e25", 5, "1e25", 10000, 32, 24, 0, 0, "0.1",
     "6.9415640746592580361679097714581768634666095489e-01", 0.85},
};

INSTANTIATE_TEST_SUITE_P(Views, DeepAccuracy, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<AccuracyCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
