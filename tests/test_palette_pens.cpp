// The pens of palette screens: the ramps, the fixed pens, the pens left alone and
// the 12-bit copy that the image writers read.
#include <gtest/gtest.h>

#include <string>

#include "inspect.h"
#include "test_display_machine.h"

#include "palette/palette.h"

namespace {

// A pen number and the full 8-bit-per-channel colour it must show; the 12-bit words are checked
// apart from these.
struct PenCase {
  uint32_t pen;
  uint32_t rgb;
};

// Pen 255 and pens 4-7, 17-19 against the screen's colours before SetPalette,
// every set pen against its 12-bit word in the installed copy.
void ExpectPalette(const std::vector<PenCase> &cases, const std::vector<uint32_t> &before) {
  // The colour map has to point at the new table itself, otherwise the checks of its words below
  // would say nothing about what is installed.
  EXPECT_EQ(WBScreen->ViewPort.ColorMap->ColorTable, NewColorTable);
  for (const PenCase &c : cases)
    EXPECT_EQ(ShownColor(c.pen), c.rgb) << "pen " << c.pen;
  // These pens are read from before by number, so it needs at least 20 entries; a 16-colour screen
  // cannot use this helper.
  for (uint32_t pen : {4u, 5u, 6u, 7u, 17u, 18u, 19u}) {
    EXPECT_EQ(ShownColor(pen), before[pen]) << "pen " << pen << " must keep its colour";
    EXPECT_EQ(NewColorTable[pen], OldColorTable[pen]) << "pen " << pen;
  }
  // Runs over the untouched pens too: their words must be carried into the new table, because it
  // replaces the old one as a whole.
  for (uint32_t pen = 0; pen < NumColors; ++pen) {
    EXPECT_EQ(NewColorTable[pen], Word12(ShownColor(pen))) << "12-bit copy of pen " << pen;
  }
}

}  // namespace

TEST(PaletteNumberFind, SkipsThePensSeventeenToNineteen) {
  // Index 4 gives pen 8 and index 12 gives pen 16, so pens 4 to 7 are never returned.
  for (int k = 4; k <= 12; ++k) EXPECT_EQ(PaletteNumberFind(static_cast<uint8_t>(k)), k + 4);
  // From 13 on the offset grows by three to jump over 17 to 19: 13 gives 20, and 248 gives 255,
  // the last pen.
  for (int k = 13; k <= 248; ++k) EXPECT_EQ(PaletteNumberFind(static_cast<uint8_t>(k)), k + 7);
}

class PalettePens : public DisplayTest {};

TEST_F(PalettePens, TwoHundredFiftySixColours) {
  ASSERT_TRUE(Start("800x600x8"));
  // Read between Start and WindowSet, since WindowSet already changes the pens.
  std::vector<uint32_t> before = ScreenColors(256);
  WindowSet();
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_EQ(NumColors, 256u);
  EXPECT_EQ(TopCol, 255u);
  EXPECT_EQ(TableSize, 4000);
  // ExpectPalette indexes both tables without a null check, so a missing one has to end the test
  // here.
  ASSERT_NE(NewColorTable, nullptr);
  // One block serves under both pointers: 16-bit words here, 32-bit entries on true-colour
  // screens.
  EXPECT_EQ(static_cast<void *>(NewColorTable), static_cast<void *>(ColorTable32));
  ASSERT_NE(OldColorTable, nullptr);
  EXPECT_NE(OldColorTable, NewColorTable);
  ExpectPalette({{0, Rgb(170, 170, 170)}, {1, Rgb(0, 0, 0)},     {2, Rgb(255, 255, 255)},
                 {3, Rgb(100, 136, 184)}, {8, Rgb(0, 24, 144)},  {38, Rgb(0, 186, 252)},
                 {39, Rgb(128, 0, 0)},    {71, Rgb(128, 85, 0)}, {105, Rgb(136, 136, 12)},
                 {137, Rgb(186, 136, 0)}, {169, Rgb(0, 136, 136)}, {201, Rgb(136, 0, 136)},
                 {231, Rgb(155, 96, 155)}, {254, Rgb(247, 188, 247)}, {255, Rgb(120, 0, 120)}},
                before);
  // The screen's own table still holds the colours found at start.
  for (uint32_t pen = 0; pen < 256; ++pen)
    EXPECT_EQ(OldColorTable[pen], Word12(before[pen])) << "pen " << pen;
}

TEST_F(PalettePens, ThirtyTwoColours) {
  ASSERT_TRUE(Start("800x600x5"));
  std::vector<uint32_t> before = ScreenColors(32);
  WindowSet();
  ASSERT_NE(NewColorTable, nullptr);
  EXPECT_EQ(NumColors, 32u);
  EXPECT_EQ(TopCol, 31u);
  // Each hue has four steps, 128, 160, 192 and 224. The third one starts at pen 16 and goes on at
  // 20 to 22, because 17 to 19 are skipped. The top pen, 31 here, gets the colour that pen 255 has
  // with 256 colours.
  ExpectPalette({{8, Rgb(128, 0, 0)},      {9, Rgb(160, 0, 6)},      {10, Rgb(192, 0, 12)},
                 {11, Rgb(224, 0, 18)},    {12, Rgb(128, 85, 0)},    {13, Rgb(160, 106, 0)},
                 {14, Rgb(192, 128, 0)},   {15, Rgb(224, 149, 0)},   {16, Rgb(128, 128, 0)},
                 {20, Rgb(160, 160, 6)},   {21, Rgb(192, 192, 12)},  {22, Rgb(224, 224, 18)},
                 {23, Rgb(18, 128, 0)},    {24, Rgb(18, 160, 0)},    {25, Rgb(18, 192, 0)},
                 {26, Rgb(18, 224, 0)},    {27, Rgb(0, 128, 128)},   {28, Rgb(0, 160, 160)},
                 {29, Rgb(0, 192, 192)},   {30, Rgb(0, 224, 224)},   {31, Rgb(120, 0, 120)}},
                before);
}

TEST_F(PalettePens, SixteenColoursAreLeftAlone) {
  ASSERT_TRUE(Start("800x600x4"));
  std::vector<uint32_t> before = ScreenColors(16);
  uint16_t *screenTable = nullptr;
  long blocks = host::OutstandingBlocks();
  WindowSet();
  ASSERT_NE(InfoWindow, nullptr);
  screenTable = WBScreen->ViewPort.ColorMap->ColorTable;
  EXPECT_EQ(NumColors, 16u);
  EXPECT_EQ(TopCol, 15u);
  EXPECT_EQ(NewColorTable, nullptr);
  EXPECT_EQ(ColorTable32, nullptr);
  // An equal count shows that no table was allocated; on a true-colour screen WindowSet leaves one
  // block more.
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  EXPECT_EQ(WBScreen->ViewPort.ColorMap->ColorTable, screenTable);
  for (uint32_t pen = 0; pen < 16; ++pen) EXPECT_EQ(ShownColor(pen), before[pen]) << pen;
}

// A failed table allocation is reported; no pen changes and no table is installed.
TEST_F(PalettePens, FailedAllocationChangesNoPen) {
  ASSERT_TRUE(Start("800x600x8", {}, 1));
  std::vector<uint32_t> before = ScreenColors(256);
  testing::internal::CaptureStdout();
  WindowSet();
  // Ends the capture before the first assertion that can leave the test, so stdout is not left
  // redirected.
  std::string console = testing::internal::GetCapturedStdout();
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_EQ(console, "Failed in allocation!\n");
  EXPECT_EQ(NewColorTable, nullptr);
  EXPECT_EQ(ColorTable32, nullptr);
  // The colour count is set even without a table, so it does not tell whether one exists; the
  // pointers do.
  EXPECT_EQ(NumColors, 256u);
  EXPECT_EQ(WBScreen->ViewPort.ColorMap->ColorTable, OldColorTable);
  for (uint32_t pen = 0; pen < 256; ++pen) EXPECT_EQ(ShownColor(pen), before[pen]) << pen;
}
