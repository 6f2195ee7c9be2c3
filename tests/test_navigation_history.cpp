// The views the window showed, for Back and Forward: what the main loop notes
// before each image, runs of steps joined into one entry, the entries ahead
// dropped by a new view, and the ends of the history.
#include <gtest/gtest.h>

#include <vector>

#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "shared/view.h"

namespace {

class HistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    HistLen = HistPos = 0;
    WWidth = 320;
    WHeight = 240;
    Show(160, 120, 128);
  }
  // A view the main loop begins an image of.
  static void Show(double x, double y, double factor) {
    SetView(x, y, factor);
    NoteShownView();
  }
  static void Joined(double x, double y, double factor) {
    JoinHistory();
    Show(x, y, factor);
  }
  // Back or Forward, and the image the main loop begins of its view.
  static void Walk(void (*command)()) {
    MenVal = 0;
    command();
    if (MenVal == CodeRedraw) NoteShownView();
  }
  static std::vector<double> Factors() {
    std::vector<double> f;
    for (int i = 0; i < HistLen; i++) f.push_back(HistTab[i].factor);
    return f;
  }
};

TEST_F(HistoryTest, BackAndForwardWalkTheViewsInOrder) {
  Show(160, 120, 128);  // a redraw of the same view is no new entry
  Show(100, 80, 256);
  Show(40, 10, 512);
  EXPECT_EQ((std::vector<double>{128, 256, 512}), Factors());
  const double expected[] = {256, 128, 128, 256, 512, 512};
  void (*steps[])() = {Back, Back, Back, Forward, Forward, Forward};
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(i);
    Walk(steps[i]);
    EXPECT_EQ(expected[i], Factor);
  }
  Walk(Back);
  EXPECT_EQ(CodeRedraw, MenVal);
  EXPECT_EQ(100, XCenter);
  EXPECT_EQ(80, YCenter);
}

TEST_F(HistoryTest, AtEitherEndNothingChanges) {
  Walk(Back);
  EXPECT_EQ(0, MenVal);
  EXPECT_EQ(128, Factor);
  Walk(Forward);
  EXPECT_EQ(0, MenVal);
  EXPECT_EQ(1, HistLen);
}

TEST_F(HistoryTest, ANewViewAfterBackDropsTheViewsAhead) {
  Show(100, 80, 256);
  Show(40, 10, 512);
  Walk(Back);
  Walk(Back);
  Show(0, 0, 64);
  EXPECT_EQ((std::vector<double>{128, 64}), Factors());
  Walk(Forward);
  EXPECT_EQ(0, MenVal) << "nothing lies ahead of the new view";
}

// Each step of a run takes the place of the one before; the next view that is
// not joined starts an entry of its own, and so does a run after it.
TEST_F(HistoryTest, ARunOfJoinedStepsIsOneEntry) {
  Joined(150, 110, 150);
  Joined(140, 100, 180);
  Joined(130, 90, 200);
  Show(130, 90, 200);  // the run's last image: the run is over
  Joined(120, 80, 220);
  EXPECT_EQ((std::vector<double>{128, 200, 220}), Factors());
  Walk(Back);
  Walk(Back);
  Joined(160, 120, 300);  // a run after Back does not replace the view gone back to
  EXPECT_EQ((std::vector<double>{128, 300}), Factors());
}

// A view kept at another size of the area is the same view once moved by half
// the change, as a new window size moves it.
TEST_F(HistoryTest, AResizedWindowShowsTheSameViewsCentred) {
  Show(100, 80, 256);
  WWidth = 420;
  WHeight = 260;
  SetView(150, 90, 256);  // what the resize made of the view
  NoteShownView();
  EXPECT_EQ(2, HistLen);
  Walk(Back);
  EXPECT_EQ(210, XCenter);
  EXPECT_EQ(130, YCenter);
  EXPECT_EQ(128, Factor);
}

TEST_F(HistoryTest, TheOldestViewsAreDroppedPastTheSize) {
  for (int i = 1; i <= HistSize + 10; i++) Show(160, 120, 128 + i);
  EXPECT_EQ(HistSize, HistLen);
  EXPECT_EQ(HistSize - 1, HistPos);
  EXPECT_EQ(128 + 11, HistTab[0].factor);
  for (int i = 0; i < HistSize - 1; i++) Walk(Back);
  EXPECT_EQ(128 + 11, Factor);
  Walk(Back);
  EXPECT_EQ(0, MenVal);
}

}  // namespace
