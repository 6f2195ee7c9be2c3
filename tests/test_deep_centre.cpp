// Deep views as renders give and move them: read and checked, as the
// program's nearest doubles and back, and zoomed between (the magnification
// geometric, the point both ends show at one pixel fixed), worked out here
// in MPFR on their own.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <string>
#include <tuple>

#include "deep/centre.h"

namespace {

// x - y relative to scale, at 4000 bits.
double Apart(const std::string &x, const std::string &y, const std::string &scale) {
  mpfr_t a, b, s;
  mpfr_inits2(4000, a, b, s, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_str(a, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(b, y.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(s, scale.c_str(), 10, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_mul(a, a, s, MPFR_RNDN);
  const double d = std::fabs(mpfr_get_d(a, MPFR_RNDN));
  mpfr_clears(a, b, s, static_cast<mpfr_ptr>(nullptr));
  return d;
}

double Relative(const std::string &x, const std::string &y) {
  mpfr_t a, b;
  mpfr_inits2(4000, a, b, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_str(a, x.c_str(), 10, MPFR_RNDN);
  mpfr_set_str(b, y.c_str(), 10, MPFR_RNDN);
  mpfr_sub(a, a, b, MPFR_RNDN);
  mpfr_div(a, a, b, MPFR_RNDN);
  const double d = std::fabs(mpfr_get_d(a, MPFR_RNDN));
  mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
  return d;
}

TEST(DeepCentre, NumbersAreReadOrRefusedByName) {
  struct Case {
    const char *re, *im, *mag;
    const char *says;  // null: read
  } cases[] = {
      {"-0.75", "0.1", "128", nullptr},
      {"0", "1", "1e10000", nullptr},
      {"-1.2345678901234567890123456789012345678901234567890e-1", "1000", "3.5e-2", nullptr},
      {"0", "1", "1.1e10000", "the magnification is a number above 0 up to 1e10000"},
      {"0", "1", "0", "the magnification"},
      {"0", "1", "-5", "the magnification"},
      {"0", "1", "1e30x", "the magnification"},
      {"0", "1", "nan", "the magnification"},
      {"0", "1", "", "the magnification"},
      {"1e3x", "1", "1e30", "the centre's real part is a number from -1000 to 1000"},
      {" 1", "1", "1e30", "the centre's real part"},
      {"0", "1001", "1e30", "the centre's imaginary part"},
      {"0", "inf", "1e30", "the centre's imaginary part"},
  };
  for (const Case &c : cases) {
    DeepCentre v;
    std::string why;
    EXPECT_EQ(ReadDeepCentre(c.re, c.im, c.mag, v, why), c.says == nullptr)
        << c.re << " " << c.im << " " << c.mag << ": " << why;
    if (c.says) {
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
      continue;
    }
    EXPECT_LT(Apart(v.re, c.re, c.mag), 1e-30) << c.re;
    EXPECT_LT(Apart(v.im, c.im, c.mag), 1e-30) << c.im;
    EXPECT_LT(Relative(v.mag, c.mag), 1e-40) << c.mag;
  }
}

TEST(DeepCentre, TheDoublesOfAViewAndBackAreItsOwn) {
  struct Case {
    double x, y, f, col, row;
  } cases[] = {
      {161, 125, 128, 161, 125},
      {494.5, -1e9 + 0.25, 1e9, 494, 364},
      {0x1p40, -0x1p52, 0x1p60, 32, 24},
  };
  for (const Case &c : cases) {
    const DeepCentre v = DoublesCentre(c.x, c.y, c.f, c.col, c.row);
    double x = 0, y = 0, f = 0;
    EXPECT_FALSE(PastDoubles(v));
    CentreDoubles(v, c.col, c.row, x, y, f);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(f, c.f);
  }
  // Past the range of doubles they are a stand-in that puts the centre there.
  const DeepCentre deep{"-0.5", "1", "1e400"};
  double x, y, f;
  EXPECT_TRUE(PastDoubles(deep));
  CentreDoubles(deep, 32, 24, x, y, f);
  EXPECT_EQ(f, StandInFactor);
  EXPECT_EQ(x, 32 + 0.5 * StandInFactor);
  EXPECT_EQ(y, 24 - StandInFactor);
  EXPECT_LT(Relative(ScaledCentre(deep, 2.5).mag, "2.5e400"), 1e-40);
  EXPECT_EQ(ScaledCentre(deep, 2.5).re, "-0.5");
}

// From a view at 10^3 to one at 10^300 two pixels off, and between two views
// of one magnification.
TEST(DeepCentre, AZoomIsGeometricAboutThePointBothEndsShow) {
  const DeepCentre a{"-0.5", "0.25", "1e3"};
  const DeepCentre b{"-0.7436438870371587071", "0.131825904205330", "1e300"};
  EXPECT_EQ(ZoomCentre(a, b, 0).mag, a.mag);
  EXPECT_EQ(ZoomCentre(a, b, 1).re, b.re);
  mpfr_t u, p, q, m;
  mpfr_inits2(4000, u, p, q, m, static_cast<mpfr_ptr>(nullptr));
  for (double t : {0.25, 0.5, 0.999}) {
    const DeepCentre c = ZoomCentre(a, b, t);
    // The magnification: 10^3 x (10^297)^t.
    const double digits =
        std::log10(std::stod(c.mag.substr(0, 10))) + std::stod(c.mag.substr(c.mag.find('e') + 1));
    EXPECT_NEAR(digits, 3 + 297 * t, 1e-9) << t;
    for (auto [ca, cb, cc] : {std::tuple{a.re, b.re, c.re}, {a.im, b.im, c.im}}) {
      // The offset u in pixels at which both ends show one point:
      // ca + u / ma = cb + u / mb; there frame t shows it too.
      mpfr_set_str(p, cb.c_str(), 10, MPFR_RNDN);
      mpfr_set_str(q, ca.c_str(), 10, MPFR_RNDN);
      mpfr_sub(u, p, q, MPFR_RNDN);
      mpfr_set_str(m, "1e-3", 10, MPFR_RNDN);
      mpfr_set_str(p, "1e-300", 10, MPFR_RNDN);
      mpfr_sub(m, m, p, MPFR_RNDN);
      mpfr_div(u, u, m, MPFR_RNDN);
      mpfr_set_str(m, c.mag.c_str(), 10, MPFR_RNDN);
      mpfr_div(p, u, m, MPFR_RNDN);
      mpfr_set_str(m, cc.c_str(), 10, MPFR_RNDN);
      mpfr_add(p, p, m, MPFR_RNDN);  // frame t's point at u
      mpfr_div_d(u, u, 1e3, MPFR_RNDN);
      mpfr_add(u, u, q, MPFR_RNDN);  // a's point at u
      mpfr_sub(p, p, u, MPFR_RNDN);
      mpfr_set_str(m, c.mag.c_str(), 10, MPFR_RNDN);
      mpfr_mul(p, p, m, MPFR_RNDN);  // apart, in frame t's pixels
      EXPECT_LT(std::fabs(mpfr_get_d(p, MPFR_RNDN)), 1e-6) << t;
    }
  }
  const DeepCentre level{"0.5", "0.5", "1e50"};
  const DeepCentre half = ZoomCentre(DeepCentre{"0", "1", "1e50"}, level, 0.5);
  EXPECT_LT(Apart(half.re, "0.25", "1e50"), 1e-30);
  EXPECT_LT(Apart(half.im, "0.75", "1e50"), 1e-30);
  mpfr_clears(u, p, q, m, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace
