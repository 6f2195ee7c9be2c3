// The deep path in the window: from a view saved at 10^9 pixels a unit,
// Magnify to 10^30 (the deep engine draws where doubles stop holding the
// picture, 2^50 pixels a unit about i) and Reduce back. The deep
// image is held to brute force in MPFR at the view the commands make, worked
// out here on its own: the centre pixel keeps its point, the magnification
// doubles at each step. Back at the start, the image is the one first drawn.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "automation.h"
#include "inspect.h"

#include "core/deep_line.h"
#include "core/render.h"
#include "display/windows.h"
#include "fractal/dispatch.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"
#include "tests/deep_brute.h"
#include "tests/deep_window_shown.h"
#include "tests/scenario.h"

namespace {

constexpr int Steps = 70;  // 10^9 x 2^70: 1.2 x 10^30
constexpr int32_t Count = 400;
constexpr double HalfW = 161, HalfH = 125, StartFactor = 1e9;
// The point at the centre pixel: i, about which the set spirals at every
// depth (its orbit ends on a repelling cycle), and which doubles hold exactly.
constexpr double CentreRe = 0, CentreIm = 1;

void WritePrm(double xCenter, double yCenter) {
  unsigned char bytes[48];
  auto put = [&](int at, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * (size - 1 - i)));
  };
  const double d[5] = {xCenter, yCenter, HalfW, HalfH, StartFactor};
  for (int i = 0; i < 5; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &d[i], 8);
    put(8 * i, bits, 8);
  }
  put(40, Count, 4);
  put(44, 2, 4);
  std::ofstream("Mand.prm", std::ios::binary).write(reinterpret_cast<char *>(bytes), 48);
}

// The view the commands make, worked out apart: the point of the centre
// pixel as the saved doubles give it, the magnification 10^9 x 2^Steps.
DeepTestView ExpectedDeepView(double xCenter, double yCenter, int32_t w, int32_t h) {
  mpfr_t re, im, mag;
  mpfr_inits2(300, re, im, mag, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(mag, StartFactor, MPFR_RNDN);
  mpfr_set_d(re, HalfW, MPFR_RNDN);
  mpfr_sub_d(re, re, xCenter, MPFR_RNDN);
  mpfr_div(re, re, mag, MPFR_RNDN);
  mpfr_set_d(im, HalfH, MPFR_RNDN);
  mpfr_sub_d(im, im, yCenter, MPFR_RNDN);
  mpfr_div(im, im, mag, MPFR_RNDN);
  mpfr_mul_2ui(mag, mag, Steps, MPFR_RNDN);
  DeepTestView v{Digits(re), Digits(im), Digits(mag), Count, 2, w, h};
  mpfr_clears(re, im, mag, static_cast<mpfr_ptr>(nullptr));
  return v;
}

// Up to the status line's precision warning every image is the kernels' in
// doubles; one step past it the deep engine draws the powers it has.
TEST(DeepWindow, TakesOverWhereDoublesStopHoldingThePicture) {
  const int32_t width = RightEdge;
  const double x = XCenter, y = YCenter, f = Factor;
  RightEdge = 323;
  SetCentrePixel(HalfW, HalfH);
  PowerF = 0;
  for (int16_t power : {2, 3, 5, 7, 8}) {
    Power = power;
    const LineKernel doubles = power <= 7 ? IntegerPowerKernel(power) : FncFnd;
    SetView(HalfW, HalfH - 0x1p50, 0x1p50);
    EXPECT_EQ(ChooseKernel(), doubles) << "power " << power << " at 2^50";
    SetView(HalfW, HalfH - 0x1.0000000000001p50, 0x1.0000000000001p50);
    EXPECT_EQ(ChooseKernel() == doubles, power > 7) << "power " << power << " past 2^50";
  }
  PowerF = 0.5;
  Power = 2;
  EXPECT_EQ(ChooseKernel(), FncFnd) << "fractional powers stay with the doubles";
  PowerF = 0;
  RightEdge = width;
  SetView(x, y, f);
}

TEST(DeepWindow, MagnifyPastDoublesAndBack) {
  const auto home = std::filesystem::current_path();
  char folder[] = "/tmp/orvi-deep-window-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::filesystem::current_path(folder);
  const double xCenter = HalfW - CentreRe * StartFactor, yCenter = HalfH - CentreIm * StartFactor;
  WritePrm(xCenter, yCenter);
  std::string script = "wait 50\nclick 100 100\nwait 20\nmenu 0 5\nwait 20\nmove 1000 1\n";
  for (int i = 0; i < Steps; ++i) script += "menu 2 4\nwait 10\n";
  script += "wait 20\nmove 1000 2\n";
  for (int i = 0; i < Steps; ++i) script += "menu 2 5\nwait 10\n";
  script += "wait 20\nmove 1000 3\nquit\n";
  std::vector<Shown> shown;
  double factor = 0;
  host::SetScriptObserver([&](const std::string &line) {
    if (line.rfind("move 1000 ", 0) != 0) return;
    shown.push_back(TakeShown());
    if (shown.size() == 2) factor = Factor;
  });
  const ScenarioResult result = RunProgram(script);
  host::SetScriptObserver(nullptr);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(result.exitCode, 0);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_DOUBLE_EQ(factor, std::ldexp(StartFactor, Steps));
  EXPECT_EQ(shown[2].pixels, shown[0].pixels);

  const Shown &deep = shown[1];
  ASSERT_EQ(deep.width, 2 * HalfW + 1);
  const std::vector<uint16_t> brute =
      BruteImage(ExpectedDeepView(xCenter, yCenter, deep.width, deep.height), 200, 5);
  const Agreement a = ColoursAgree(deep, brute, 5);
  std::printf("deep window image at 1.2e30: %d of %d pixels with the brute force's colour\n",
              a.agree, a.compared);
  EXPECT_GE(a.agree, a.compared * 995 / 1000);
  // Not a picture of one colour: the pixels' counts differ.
  std::vector<uint16_t> counts;
  for (int32_t row = 0; row < deep.height; row += 5) counts.push_back(brute[row * deep.width]);
  EXPECT_NE(*std::min_element(counts.begin(), counts.end()), *std::max_element(counts.begin(), counts.end()));
}

}  // namespace
