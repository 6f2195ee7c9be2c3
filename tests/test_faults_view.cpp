// Magnify, Reduce and the zoom box at the ends of the range of doubles: a scale
// that would make Factor, DX, the escape bound or the centre infinite or zero is
// refused with a message, so the view can always be drawn and left again (the
// bound stops growing at 2^500, so Factor runs to the largest double).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "automation.h"
#include "machine.h"
#include "scenario.h"

#include "shared/view.h"

namespace {

struct EdgeCase {
  const char *name;
  double factor;  // the view the first image is drawn with
  double xOffset;  // XCenter - HWidth: the centre pixel's distance from the origin
  std::vector<std::string> commands;
  double factorAfter;
  int refusals;  // commands that must be refused
};

// ctest and failures name the case, not its bytes.
void PrintTo(const EdgeCase &c, std::ostream *os) { *os << c.name; }

const char kRefused[] = "The view can't be scaled any further: it is unchanged.\n";

// A zoom box pressed at (100, 100) and dragged 10 pixels to the right: the
// drawing area of 323 pixels becomes 32.3 times narrower.
const std::vector<std::string> kSmallBox = {
    "menu Changes/Zoom", "wait 2", "move 100 100", "press left", "wait 1",
    "move 110 100",      "wait 2", "release left"};

std::vector<std::string> Repeat(const std::string &line, int times) {
  return std::vector<std::string>(times, line);
}

int Count(const std::string &text, const std::string &part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

class FaultsView : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FaultsView, ScalingStopsWhereTheNumbersRunOut) {
  const EdgeCase &c = GetParam();
  // The start click, the first image, and a click that draws it again with the
  // view of the case (a click in the idle drawing window starts a new image).
  std::string script = "wait 50\nclick 150 150\nwait 5\nclick 150 151\nwait 2\n";
  for (const std::string &line : c.commands) script += line + (line.rfind("wait", 0) ? "\nwait 3\n" : "\n");
  host::SetScriptObserver([&](const std::string &line) {
    if (line != "click 150 151") return;
    Factor = LastFactor = c.factor;
    DX = 1 / Factor;
    XCenter = LastX = HWidth + c.xOffset;
  });
  ScenarioResult r = RunProgram(script, "1024x768x8");
  host::SetScriptObserver({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.unreleased, 0);
  EXPECT_EQ(Count(r.console, kRefused), c.refusals) << r.console;
  EXPECT_EQ(Factor, c.factorAfter);
  EXPECT_EQ(DX, 1 / Factor);
  const double bound = EscapeBound(Factor);
  EXPECT_TRUE(std::isfinite(DX) && DX != 0 && std::isfinite(bound));
  EXPECT_TRUE(std::isfinite(XCenter) && std::isfinite(YCenter));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FaultsView,
    ::testing::Values(
        EdgeCase{
            "MagnifyWithinRange", 128, 0, {"key ramiga+u", "key ramiga+u", "key ramiga+e"}, 256, 0},
        // 2e308 is beyond the largest double.
        EdgeCase{"MagnifyAtTheTop", 5e307, 0, Repeat("key ramiga+u", 3), 1e308, 2},
        // 1 / 5e-309 is beyond the largest double.
        EdgeCase{"ReduceAtTheBottom", 2e-308, 0, Repeat("key ramiga+e", 2), 1e-308, 1},
        EdgeCase{"ZoomBoxAtTheTop", 1e307, 0, kSmallBox, 1e307, 1},
        // The centre pixel's distance from the origin doubles with every Magnify.
        EdgeCase{"MagnifyFarFromTheOrigin", 128, 1e308, Repeat("key ramiga+u", 2), 128, 2}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
