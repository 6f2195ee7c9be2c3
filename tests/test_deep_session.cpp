// A session in the window as an explorer makes it: from the first image, zoom
// box after zoom box into the spiral about i down to 10^100 pixels a unit,
// then Reduce all the way back out. Each box is a sixteenth of the area's
// width and is placed so that the pixel showing i keeps it, so the view at
// every step is known apart from the program: i at that pixel, the
// magnification the start's times 16 per box (halved per Reduce, about the
// centre pixel). Sampled rows of the images at 10^31, 10^62 and 10^100 on the
// way in and at 10^62 on the way out are held to brute force in MPFR; back at the first
// magnification, a drag of the middle button by the rows the spiral's point
// lies below the middle gives the first image again, bit for bit.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automation.h"

#include "display/windows.h"
#include "shared/view.h"
#include "tests/deep_brute.h"
#include "tests/deep_window_shown.h"
#include "tests/scenario.h"

namespace {

// The drawing area on a screen of 342 x 213: the first image's origin at its
// centre pixel (160, 96), i 64 rows below it (the start magnification is 64
// on a screen this narrow), at the box's fixed pixel: (160, 160) = 16 / 15 x
// (150, 150), the anchor of a box a sixteenth of the width wide.
constexpr int32_t AreaW = 320, AreaH = 192;
constexpr int32_t FixedRow = 160, Anchor = 150, BoxWidth = AreaW / 16;
constexpr int32_t Count = 512;  // 32 doubled four times
constexpr int Boxes = 82;       // 64 x 16^82 = 2^334: 3.5 x 10^100
constexpr int Reduces = 4 * Boxes;
// The area's top-left pixel on the screen (the window's borders).
constexpr int32_t Left = 4, Top = 11;

// The view after `boxes` boxes and then `reduces` Reduce steps, worked out
// apart: i at the fixed pixel while boxing in; each Reduce keeps the point
// of the centre pixel (40, 72) and halves the magnification.
DeepTestView ExpectedView(int boxes, int reduces) {
  mpfr_t im, mag;
  mpfr_inits2(600, im, mag, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_ui_2exp(mag, 1, 6 + 4 * boxes, MPFR_RNDN);
  // The centre pixel lies FixedRow - AreaH / 2 rows above i.
  mpfr_set_si(im, -(FixedRow - AreaH / 2), MPFR_RNDN);
  mpfr_div(im, im, mag, MPFR_RNDN);
  mpfr_add_ui(im, im, 1, MPFR_RNDN);
  mpfr_div_2ui(mag, mag, reduces, MPFR_RNDN);
  DeepTestView v{"0", Digits(im), Digits(mag), Count, 2, AreaW, AreaH};
  mpfr_clears(im, mag, static_cast<mpfr_ptr>(nullptr));
  return v;
}

// Of every fourth row: the share of pixels with the brute force's colour, and
// whether the counts differ (not a picture of one colour).
void HoldToBruteForce(const Shown &shown, const DeepTestView &view, const char *name) {
  const Agreement a = ColoursAgree(shown, BruteImage(view, 4 * Boxes + 120, 4), 4);
  std::printf("%s (magnification %s): %d of %d pixels with the brute force's colour\n", name,
              view.mag.substr(0, 8).c_str(), a.agree, a.compared);
  EXPECT_GE(a.agree, a.compared * 995 / 1000) << name;
  EXPECT_LT(a.least, a.most) << name << ": the brute force's picture is of one count";
}

// A box from the anchor, BoxWidth pixels wide.
std::string Box() {
  const std::string x = std::to_string(Left + Anchor), y = std::to_string(Top + Anchor);
  return "key ramiga+z\nwait 2\nmove " + x + " " + y + "\npress left\nwait 1\nmove " +
         std::to_string(Left + Anchor + BoxWidth) + " " + y + "\nwait 2\nrelease left\nwait 5\n";
}

std::string Marker(int n) { return "wait 5\nmove 1000 " + std::to_string(n) + "\n"; }

TEST(DeepSession, ZoomBoxesToTenToThe100AndReduceBack) {
  std::string script = "start\nwait 20\n";
  for (int i = 0; i < 4; ++i) script += "menu Maximum Count/Double\nwait 2\n";
  script += "menu Project/Redraw(Same P)\n" + Marker(0);
  const int inAt[] = {25, 50, Boxes};  // 2^106 (8.1e31), 2^206 (1.0e62), 2^334
  for (int n = 1, mark = 1; n <= Boxes; ++n) {
    script += Box();
    if (n == inAt[mark - 1]) script += Marker(mark++);
  }
  const int outAt = 128;  // back at 2^206
  for (int m = 1; m <= Reduces; ++m) {
    script += m % 4 == 0 ? "key ramiga+e\nwait 1\n" : "key ramiga+e\n";
    if (m == outAt) script += Marker(4);
  }
  // Back at the first magnification with i at the centre pixel: the drag
  // brings the origin back there.
  const std::string x = std::to_string(Left + AreaW / 2), y = std::to_string(Top + AreaH / 2);
  script += Marker(5) + "move " + x + " " + y + "\npress middle\nwait 2\nmove " + x + " " +
            std::to_string(Top + FixedRow) + "\nwait 2\nrelease middle\nwait 5\n" + Marker(6) +
            "quit\n";

  std::vector<Shown> shown;
  std::vector<double> views;  // XCenter, YCenter, Factor at each marker
  host::SetScriptObserver([&](const std::string &line) {
    if (line.rfind("move 1000 ", 0) != 0) return;
    shown.push_back(TakeShown());
    views.insert(views.end(), {XCenter, YCenter, Factor});
  });
  const ScenarioResult result = RunProgram(script, "342x213x24");
  host::SetScriptObserver(nullptr);
  ASSERT_EQ(result.exitCode, 0);
  ASSERT_EQ(shown.size(), 7u);
  ASSERT_EQ(BLeft, Left);
  ASSERT_EQ(BTop, Top);
  ASSERT_EQ(WWidth, AreaW);
  ASSERT_EQ(WHeight, AreaH);
  EXPECT_EQ(views[2], 0x1p6);
  EXPECT_EQ(shown[3].factor, std::ldexp(64, 4 * Boxes));
  HoldToBruteForce(shown[1], ExpectedView(inAt[0], 0), "in at 8e31");
  HoldToBruteForce(shown[2], ExpectedView(inAt[1], 0), "in at 1e62");
  HoldToBruteForce(shown[3], ExpectedView(Boxes, 0), "in at 3.5e100");
  HoldToBruteForce(shown[4], ExpectedView(Boxes, outAt), "out at 1e62");
  EXPECT_EQ(shown[5].factor, 64);
  const std::vector<double> first(views.begin(), views.begin() + 3),
      last(views.end() - 3, views.end());
  EXPECT_EQ(last, first);
  EXPECT_TRUE(shown[6].pixels == shown[0].pixels) << "back at the start, the first image";
}

}  // namespace
