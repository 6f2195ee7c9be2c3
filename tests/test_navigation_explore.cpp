// Whole-program sessions with the keys and mouse controls beside the menus:
// Home, Back and Forward, Pan by keys and by the middle button, the wheel (and
// its reversed option), continuous zoom, and the zoom box left with Escape with
// the command given during it kept. The program's state is looked at as the
// script's lines arrive (scenario.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenario.h"

#include "files/prm.h"
#include "navigation/history.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

struct View {
  double x, y, factor;
  bool operator==(const View &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

View Current() { return {XCenter, YCenter, Factor}; }

std::ostream &operator<<(std::ostream &out, const View &v) {
  return out << "(" << v.x << ", " << v.y << ", " << v.factor << ")";
}

struct Point {
  double re, im;
};

// What the pixel at screen position x, y shows: the drawing window is at the
// screen's corner, its area 4 pixels in and 11 down.
Point PointUnder(int x, int y) { return {(x - 4 - XCenter) / Factor, (y - 11 - YCenter) * DX}; }

void ExpectSamePoint(const Point &a, const Point &b) {
  EXPECT_NEAR(a.re, b.re, 1e-9);
  EXPECT_NEAR(a.im, b.im, 1e-9);
}

std::string FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Home brings back the start view whatever came before, and leaves the power,
// and Restore's view, as they were.
TEST(NavigationExplore, HomeAfterZoomsAndAPowerChangeIsTheStartView) {
  View start{};
  RunSteps(Then(FirstImage([&] { start = Current(); }),
                {{"key ramiga+u", nullptr},
                 {"wait 10", nullptr},
                 {"key ramiga+u", nullptr},
                 {"wait 10", nullptr},
                 {"key ramiga+<", nullptr},
                 {"wait 10", nullptr},
                 {"key home", [] { EXPECT_EQ(512, Factor); }},
                 {"wait 10", nullptr},
                 {"quit", [&] {
                    EXPECT_EQ(start, Current());
                    EXPECT_EQ(3, Power);
                    EXPECT_EQ(256, LastFactor)
                        << "Restore still returns to before the last Magnify";
                  }}}));
}

// Every view shown, in order: a Magnify, a pan, a run of the wheel's notches
// (one entry), walked with Alt+arrows and the mouse's back and forward buttons.
TEST(NavigationExplore, BackAndForwardWalkTheViewsInOrder) {
  std::vector<View> shown(4);
  auto is = [&](int i) { return [&, i] { EXPECT_EQ(shown[i], Current()) << "view " << i; }; };
  auto keep = [&](int i) { return [&, i] { shown[i] = Current(); }; };
  RunSteps(Then(FirstImage(keep(0)),
                {{"key ramiga+u", nullptr}, {"wait 10", nullptr},      {"key right", keep(1)},
                 {"wait 10", nullptr},      {"move 100 100", keep(2)}, {"wheel away 2", nullptr},
                 {"wait 10", nullptr},      {"key alt+left", keep(3)}, {"wait 10", nullptr},
                 {"key alt+left", is(2)},   {"wait 10", nullptr},      {"key back", is(1)},
                 {"wait 10", nullptr},      {"key back", is(0)},       {"wait 10", nullptr},
                 {"key alt+right", is(0)},  {"wait 10", nullptr},      {"key forward", is(1)},
                 {"wait 10", nullptr},      {"key forward", is(2)},    {"wait 10", nullptr},
                 {"key forward", is(3)},    {"wait 10", nullptr},      {"quit", is(3)}}));
  EXPECT_EQ(shown[1].factor * 2, shown[0].factor * 4) << "the Magnify";
  EXPECT_EQ(shown[2].x, shown[1].x - 32) << "Right: a tenth of the 323-pixel area";
  EXPECT_NEAR(shown[3].factor, shown[2].factor * std::sqrt(2.0), 1e-9 * shown[3].factor);
}

// Dragged, the middle button moves the view with the pointer, whole pixels;
// held still it zooms in about the pointer. Each hold is one entry.
TEST(NavigationExplore, TheMiddleButtonPansAndZooms) {
  View start{}, dragged{};
  Point under{};
  RunSteps(Then(FirstImage([&] { start = Current(); }),
                {{"move 150 150", nullptr},
                 {"press middle", nullptr},
                 {"move 170 160", nullptr},
                 {"wait 3", nullptr},
                 {"move 190 170", nullptr},
                 {"wait 3", nullptr},
                 {"release middle", nullptr},
                 {"wait 10", nullptr},
                 {"press middle",
                  [&] {
                    dragged = Current();
                    under = PointUnder(190, 170);
                  }},
                 {"wait 40", nullptr},
                 {"release middle",
                  [&] {
                    EXPECT_GT(Factor, 1.5 * start.factor);
                    ExpectSamePoint(under, PointUnder(190, 170));
                  }},
                 {"wait 10", nullptr},
                 {"key alt+left", nullptr},
                 {"wait 10", nullptr},
                 {"key alt+left", [&] { EXPECT_EQ(dragged, Current()); }},
                 {"wait 10", nullptr},
                 {"quit", [&] { EXPECT_EQ(start, Current()); }}}));
  EXPECT_EQ((View{start.x + 40, start.y + 20, start.factor}), dragged);
}

// Shift with the left button zooms in about the pointer, Ctrl out, at the pace
// of the clock: a second doubles it twice.
TEST(NavigationExplore, TheLeftButtonWithShiftOrCtrlZoomsContinuously) {
  View start{};
  Point under{};
  RunSteps(Then(FirstImage([&] {
                  start = Current();
                  under = PointUnder(100, 80);
                }),
                {{"move 100 80", nullptr},
                 {"press shift+left", nullptr},
                 {"wait 25", nullptr},
                 {"release left", nullptr},
                 {"wait 10", nullptr},
                 {"press ctrl+left",
                  [&] {
                    EXPECT_GT(Factor, 1.5 * start.factor);
                    EXPECT_LT(Factor, 3 * start.factor);
                    ExpectSamePoint(under, PointUnder(100, 80));
                  }},
                 {"wait 50", nullptr},
                 {"release left", nullptr},
                 {"wait 10", nullptr},
                 {"quit", [&] {
                    EXPECT_LT(Factor, start.factor);
                    ExpectSamePoint(under, PointUnder(100, 80));
                    EXPECT_EQ(3, HistLen) << "the start and one entry a hold";
                    EXPECT_EQ(start.factor, LastFactor) << "Restore's view is its own";
                  }}}));
}

TEST(NavigationExplore, TheReversedWheelZoomsInTowardsTheUser) {
  double factor = 0;
  RunSteps(Then(FirstImage([&] { factor = Factor; }),
                {{"move 100 100", nullptr},
                 {"wheel towards 4", nullptr},
                 {"wait 20", nullptr},
                 {"quit", [&] { EXPECT_NEAR(2 * factor, Factor, 1e-9 * Factor); }}}),
           "1024x768x24", {"--wheel-reversed"});
}

// Escape leaves the box before its press, before its outline shows and while
// it is dragged, the outline erased and the view as it was; a Magnify given
// during the box is carried out once it is over.
TEST(NavigationExplore, EscapeLeavesTheZoomBoxAndACommandGivenDuringItIsKept) {
  View start{};
  const std::string before = testing::TempDir() + "explore_box_before.bmp";
  const std::string after = testing::TempDir() + "explore_box_after.bmp";
  RunSteps(Then(FirstImage([&] { start = Current(); }),
                {{"key ramiga+z", nullptr},
                 {"wait 5", nullptr},
                 {"key ramiga+u", nullptr},
                 {"wait 5", [] { EXPECT_EQ(128, Factor) << "the Magnify waits for the box"; }},
                 {"key escape", nullptr},
                 {"wait 20", nullptr},
                 {"screenshot " + before,
                  [&] {
                    EXPECT_EQ(256, Factor);
                    EXPECT_EQ((start.x - 161) * 2 + 161, XCenter);
                  }},
                 {"key ramiga+z", nullptr},
                 {"wait 5", nullptr},
                 {"move 60 80", nullptr},
                 {"press left", nullptr},
                 {"wait 2", nullptr},
                 {"move 150 80", nullptr},
                 {"wait 3", nullptr},
                 {"key escape", nullptr},
                 {"wait 3", nullptr},
                 {"release left", nullptr},
                 {"wait 10", nullptr},
                 {"screenshot " + after, [] { EXPECT_EQ(256, Factor); }},
                 // Pressed and held still: the outline has not shown yet.
                 {"key ramiga+z", nullptr},
                 {"wait 5", nullptr},
                 {"press left", nullptr},
                 {"wait 2", nullptr},
                 {"key escape", nullptr},
                 {"wait 3", nullptr},
                 {"release left", nullptr},
                 {"wait 5", nullptr},
                 {"key ramiga+u", nullptr},
                 {"wait 10", nullptr},
                 {"quit", [] { EXPECT_EQ(512, Factor) << "the box was left; Magnify went on"; }}}));
  EXPECT_FALSE(FileBytes(before).empty());
  EXPECT_TRUE(FileBytes(before) == FileBytes(after)) << "the outline is gone, the image the same";
}

}  // namespace
