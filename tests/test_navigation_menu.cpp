// The Changes handler on its own: which command each code runs, what it leaves in
// MenVal, the power limits, and the palette command without a true-colour table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intuition.h"
#include "machine.h"
#include "program_windows.h"
#include "test_machine.h"

#include "display/windows.h"
#include "input/messages.h"
#include "navigation/changes.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

Window *Open(int left, int top, int width, int height, uint32_t idcmp) {
  return OpenPlannedWindow({"w", static_cast<int16_t>(width), static_cast<int16_t>(height), idcmp,
                            WFLG_DRAGBAR | WFLG_ACTIVATE, 800, 600, 75,
                            static_cast<int16_t>(left), static_cast<int16_t>(top)});
}

// Both windows of the program, so that the handler can clear, draw and activate.
class ChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartHeadless("800x600x8"));
    InfoWindow = Open(0, 0, 600, 200, IDCMP_CLOSEWINDOW);
    ASSERT_NE(nullptr, InfoWindow);
    WBRast = InfoWindow->RPort;
    MyPort = InfoWindow->UserPort;
    TFHeight = 8;
    IntWindow = Open(0, 0, 345, 272, IDCMP_MOUSEBUTTONS | IDCMP_MENUPICK);
    ASSERT_NE(nullptr, IntWindow);
    CWRast = IntWindow->RPort;
    IntPort = IntWindow->UserPort;
    WBScreen = IntWindow->WScreen;
    ResetState();
  }

  void ResetState() {
    XCenter = HWidth = 161;
    YCenter = HHeight = 125;
    Factor = 128;
    DX = 1 / Factor;
    LastX = 17;
    LastY = 19;
    LastFactor = 64;
    Power = 2;
    PowerF = 0;
    PalOpt = 3;
  }

  void TearDown() override {
    if (IntWindow) CloseWindow(IntWindow);
    if (InfoWindow) CloseWindow(InfoWindow);
    IntWindow = InfoWindow = nullptr;
    host::MachineStop();
  }
};

TEST_F(ChangesTest, PowerDownAndUpStayWithinTheirLimits) {
  struct Case {
    uint16_t code;
    int16_t power;
    double fraction;
    int16_t expected;
  } cases[] = {
      {0xF842, 5, 0, 4},   {0xF842, 3, 0, 2},    {0xF842, 2, 0, 2},  {0xF842, 2, 0.5, 1},
      {0xF842, 1, 0.5, 1}, {0xF842, 1, 0, 2},    {0xF862, 2, 0, 3},  {0xF862, 98, 0, 99},
      {0xF862, 99, 0, 9},  {0xF862, 99, 0.3, 9}, {0xF862, 1, 0.5, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " from " << c.power
                                    << " + " << c.fraction);
    Power = c.power;
    PowerF = c.fraction;
    MenVal = c.code;
    Zoom();
    EXPECT_EQ(c.expected, Power);
    EXPECT_EQ(c.fraction, PowerF);
    EXPECT_EQ(c.code, MenVal) << "an image in progress must go on";
    EXPECT_EQ(128, Factor);
    EXPECT_EQ(17, LastX) << "a power command saves no view";
  }
}

// The codes the handler does not run leave everything alone; Restore and the
// scaling commands ask for a new image, and only Restore leaves the saved view.
TEST_F(ChangesTest, EachCodeRunsItsOwnCommand) {
  struct Case {
    uint16_t code;
    uint16_t menValAfter;
    double factorAfter;
    double lastFactorAfter;
  } cases[] = {{0xF822, 0xF820, 64, 64},    // Restore
               {0xF882, 0xF820, 256, 128},  // Magnify
               {0xF8A2, 0xF820, 64, 128},   // Reduce
               {0xF8E2, 0xF8E2, 128, 64}};  // no such item
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    ResetState();
    MenVal = c.code;
    Zoom();
    EXPECT_EQ(c.menValAfter, MenVal);
    EXPECT_EQ(c.factorAfter, Factor);
    EXPECT_EQ(1 / Factor, DX);
    EXPECT_EQ(c.lastFactorAfter, LastFactor);
    EXPECT_EQ(2, Power);
    EXPECT_EQ(3, PalOpt);
  }
}

// A palette screen's table is 4000 bytes: the Palette command (disabled there)
// must not fill it as a 65536-entry table, nor change the option it shows.
TEST_F(ChangesTest, PaletteNeedsATrueColourTable) {
  std::vector<uint32_t> small(4000 / 4 + 1024, 0x12345678);
  NumColors = 256;
  ColorTable32 = small.data();
  MenVal = 0xF8C2;
  Zoom();
  EXPECT_EQ(3, PalOpt);
  EXPECT_EQ(std::vector<uint32_t>(small.size(), 0x12345678), small);
  EXPECT_EQ(0xF8C2, MenVal);
  ColorTable32 = nullptr;
  NumColors = 0;
}

}  // namespace
