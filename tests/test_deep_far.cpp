// The window past the range of doubles: a view at 2^3330 (2.8 x 10^1002)
// pixels a unit is loaded from Mand.prm and its Mand.deep, then moved by
// Magnify, a zoom box, a wheel notch and Reduce, all about the centre pixel,
// which shows i throughout (the box keeps its fixed pixel (80, 48) = 16 / 15 x
// (75, 45)); Restore, Back and Forward show earlier views again, and Save Parm
// then Load Parm come back to the view saved. The views' doubles are only
// stand-ins there: each image must be of its own view, the ones shown again
// the same bits, and two of them held to brute force in MPFR. The
// information window shows the view held deep, in numbers of its own range.
// And a way across 2^1000, where the doubles become a stand-in, and back: the
// view comes back to the doubles it had, not to its nearest.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "automation.h"

#include "core/deep_line.h"
#include "deep/view.h"
#include "display/windows.h"
#include "shared/view.h"
#include "tests/deep_brute.h"
#include "tests/deep_parm_files.h"
#include "tests/deep_window_shown.h"
#include "tests/scenario.h"

namespace {

constexpr int32_t AreaW = 160, AreaH = 96, Left = 4, Top = 11;
constexpr int32_t Count = 4096;
constexpr long StartExponent = 3330;

// i at the centre pixel, at 2^exponent x times.
DeepTestView View(long exponent, double times) {
  mpfr_t mag;
  mpfr_init2(mag, 200);
  mpfr_set_ui_2exp(mag, 1, exponent, MPFR_RNDN);
  mpfr_mul_d(mag, mag, times, MPFR_RNDN);
  DeepTestView v{"0", "1", Digits(mag), Count, 2, AreaW, AreaH};
  mpfr_clear(mag);
  return v;
}

std::string Marker(int n) { return "wait 5\nmove 1000 " + std::to_string(n) + "\n"; }

struct Seen {
  Shown shown;
  double x, y, f;
  bool standIn;
  ShownView info;
};

void HoldToBruteForce(const Shown &shown, const DeepTestView &view, const char *name) {
  const Agreement a = ColoursAgree(shown, BruteImage(view, StartExponent + 160, 16, 8, 4), 16, 4);
  std::printf("%s: %d of %d pixels with the brute force's colour, counts %d to %d\n", name, a.agree,
              a.compared, a.least, a.most);
  EXPECT_GE(a.agree, a.compared * 995 / 1000) << name;
  EXPECT_LT(a.least, a.most) << name << ": the brute force's picture is of one count";
}

TEST(DeepFar, CommandsPastTheRangeOfDoubles) {
  const auto home = std::filesystem::current_path();
  const std::string folder = testing::TempDir() + "deep_far";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  // Doubles that stand in for the view, i at the centre pixel, so near the
  // end of their range that a box from them would pass it.
  const double f = 0x1p1020;
  WriteDeepParm({AreaW / 2.0, AreaH / 2.0 - f, AreaW / 2.0, AreaH / 2.0, f, Count, 2}, "0", "1",
                "0x1p" + std::to_string(StartExponent));
  const std::string centre =
      std::to_string(Left + AreaW / 2) + " " + std::to_string(Top + AreaH / 2);
  const std::string script =
      "start\nwait 20\nresize " + std::to_string(AreaW + 22) + " " + std::to_string(AreaH + 21) +
      "\nwait 10\nkey ramiga+n\n" + Marker(0) + "key ramiga+u\n" + Marker(1) +
      "key ramiga+z\nwait 2\nmove " + std::to_string(Left + 75) + " " + std::to_string(Top + 45) +
      "\npress left\nwait 1\nmove " + std::to_string(Left + 85) + " " + std::to_string(Top + 45) +
      "\nwait 2\nrelease left\n" + Marker(2) + "move " + centre + "\nwheel away\n" + Marker(3) +
      "key ramiga+e\n" + Marker(4) + "key ramiga+r\n" + Marker(5) + "key alt+left\n" + Marker(6) +
      "key alt+left\n" + Marker(7) + "key alt+right\n" + Marker(8) +
      "key ramiga+l\nwait 10\nkey ramiga+u\n" + Marker(9) + "key ramiga+n\n" + Marker(10) +
      "quit\n";
  std::vector<Seen> seen;
  host::SetScriptObserver([&](const std::string &line) {
    if (line.rfind("move 1000 ", 0) != 0) return;
    Seen s{TakeShown(), XCenter, YCenter, Factor, StandInDoubles({XCenter, YCenter, Factor}), {}};
    if (!StandInShownView(s.info)) s.info.magnification[0] = '\0';
    seen.push_back(s);
  });
  const ScenarioResult result = RunProgram(script, "342x213x24");
  host::SetScriptObserver(nullptr);
  const bool saved = std::filesystem::exists("Mand.deep");
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(result.exitCode, 0) << result.console;
  ASSERT_EQ(seen.size(), 11u) << result.console;
  ASSERT_EQ(seen[0].shown.width, AreaW);
  ASSERT_EQ(seen[0].shown.height, AreaH);
  EXPECT_TRUE(saved);

  HoldToBruteForce(seen[0].shown, View(StartExponent, 1), "loaded at 2^3330");
  HoldToBruteForce(seen[4].shown, View(StartExponent + 4, std::exp2(0.25)),
                   "moved to 2^3334.25");  // x2 x16 x2^(1/4) / 2
  for (const Seen &s : seen) {
    EXPECT_TRUE(s.standIn);
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.f));
    // The centre pixel shows i, whose nearest doubles are exact.
    EXPECT_EQ(s.info.re, 0);
    EXPECT_EQ(s.info.im, 1);
  }
  // Each move drew a view of its own.
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b)
      EXPECT_NE(seen[a].shown.pixels, seen[b].shown.pixels) << a << " " << b;
  EXPECT_EQ(seen[5].shown.pixels, seen[3].shown.pixels) << "Restore: the view before Reduce";
  EXPECT_EQ(seen[6].shown.pixels, seen[4].shown.pixels) << "Back: the Reduced view";
  EXPECT_EQ(seen[7].shown.pixels, seen[3].shown.pixels) << "Back: the wheel's view";
  EXPECT_EQ(seen[8].shown.pixels, seen[4].shown.pixels) << "Forward: the Reduced view";
  EXPECT_NE(seen[9].shown.pixels, seen[4].shown.pixels);
  EXPECT_EQ(seen[10].shown.pixels, seen[4].shown.pixels) << "Load Parm: the view saved";
  // What the information window says of the magnification (worked out by
  // Python's decimal module), where the nearest double is infinite.
  EXPECT_STREQ(seen[0].info.magnification, "2.690826e+1002");
  EXPECT_STREQ(seen[1].info.magnification, "5.381651e+1002");
  EXPECT_STREQ(seen[4].info.magnification, "5.119918e+1003");
}

// From 2^998 up four Magnify steps and down four Reduce steps, about i at the
// centre pixel. The loaded doubles are a few units in the last place off the
// nearest of the view (as a session's sums leave them): the way back must
// find the very doubles of the way in.
TEST(DeepFar, AcrossTwoToThe1000AndBack) {
  const auto home = std::filesystem::current_path();
  const std::string folder = testing::TempDir() + "deep_across";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const double f = 0x1p998, y = -f + 0x1p946;
  WriteDeepParm({AreaW / 2.0, y, AreaW / 2.0, AreaH / 2.0, f, 1024, 2}, "0", "1", "0x1p998");
  std::string script = "start\nwait 20\nresize " + std::to_string(AreaW + 22) + " " +
                       std::to_string(AreaH + 21) + "\nwait 10\nkey ramiga+n\n" + Marker(0);
  for (int n = 1; n <= 8; ++n)
    script += std::string(n <= 4 ? "key ramiga+u\n" : "key ramiga+e\n") + Marker(n);
  script += "quit\n";
  std::vector<Seen> seen;
  host::SetScriptObserver([&](const std::string &line) {
    if (line.rfind("move 1000 ", 0) != 0) return;
    seen.push_back(
        {TakeShown(), XCenter, YCenter, Factor, StandInDoubles({XCenter, YCenter, Factor}), {}});
  });
  const ScenarioResult result = RunProgram(script, "342x213x24");
  host::SetScriptObserver(nullptr);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(result.exitCode, 0) << result.console;
  ASSERT_EQ(seen.size(), 9u) << result.console;
  const bool standIns[] = {false, false, true, true, true, true, true, false, false};
  for (int n = 0; n < 9; ++n) EXPECT_EQ(seen[n].standIn, standIns[n]) << n;
  EXPECT_EQ(seen[1].y, 2 * (y - 48) + 48) << "the way in: the program's own doubles";
  EXPECT_EQ((std::vector<double>{seen[7].x, seen[7].y, seen[7].f}),
            (std::vector<double>{seen[1].x, seen[1].y, seen[1].f}));
  EXPECT_EQ((std::vector<double>{seen[8].x, seen[8].y, seen[8].f}),
            (std::vector<double>{AreaW / 2.0, y, f}));
  EXPECT_EQ(seen[8].shown.pixels, seen[0].shown.pixels);
  EXPECT_NE(seen[4].shown.pixels, seen[0].shown.pixels);
}

}  // namespace
