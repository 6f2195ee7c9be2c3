// The 65536-entry table of true-colour screens: the six colour orders, the last
// entries, and what happens when the table cannot be had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect.h"
#include "test_display_machine.h"

#include "palette/palette.h"

namespace {

struct EntryCase {
  uint8_t option;
  uint32_t entry;
  uint32_t rgb;
};

}  // namespace

class PaletteTrueColor : public DisplayTest {};

TEST_F(PaletteTrueColor, TableOfTheStartOption) {
  ASSERT_TRUE(Start("800x600x16"));
  long blocks = host::OutstandingBlocks();
  WindowSet();
  ASSERT_NE(ColorTable32, nullptr);
  EXPECT_EQ(NumColors, 65536u);
  EXPECT_EQ(TopCol, 65535u);
  EXPECT_EQ(TableSize, 0x40000);
  EXPECT_EQ(host::OutstandingBlocks(), blocks + 1);
  EXPECT_EQ(static_cast<void *>(WBScreen->ViewPort.ColorMap->ColorTable),
            static_cast<void *>(ColorTable32));
  const std::vector<EntryCase> cases = {
      {3, 0, Rgb(128, 2, 1)},      {3, 1, Rgb(132, 4, 2)},     {3, 31, Rgb(252, 64, 32)},
      {3, 32, Rgb(248, 66, 33)},   {3, 94, Rgb(0, 190, 95)},   {3, 507, Rgb(140, 0, 0)},
      {3, 65533, Rgb(180, 4, 2)},  {3, 65534, Rgb(255, 255, 255)},
      {3, 65535, Rgb(120, 0, 120)}};
  for (const EntryCase &c : cases) EXPECT_EQ(ColorTable32[c.entry], c.rgb) << "entry " << c.entry;
}

TEST_F(PaletteTrueColor, EveryOptionOrdersTheSameWaves) {
  ASSERT_TRUE(Start("800x600x24"));
  WindowSet();
  ASSERT_NE(ColorTable32, nullptr);
  const std::vector<EntryCase> cases = {
      {0, 0, Rgb(1, 2, 128)},      {0, 65535, Rgb(120, 0, 120)}, {1, 0, Rgb(2, 128, 1)},
      {1, 65535, Rgb(120, 120, 0)}, {2, 0, Rgb(128, 1, 2)},      {2, 65535, Rgb(0, 120, 120)},
      {4, 0, Rgb(2, 1, 128)},      {4, 65535, Rgb(0, 120, 120)}, {5, 0, Rgb(1, 128, 2)},
      {5, 65535, Rgb(120, 120, 0)}, {5, 65534, Rgb(255, 255, 255)}};
  for (const EntryCase &c : cases) {
    PalOpt = c.option;
    Palette32();
    EXPECT_EQ(ColorTable32[c.entry], c.rgb) << "option " << int(c.option) << " entry " << c.entry;
  }
}

// The Palette command steps the option and wraps 6 to 0: six steps come back to
// the table of the start, and every step in between shows another one.
TEST_F(PaletteTrueColor, SixStepsReturnToTheSameTable) {
  ASSERT_TRUE(Start("800x600x32"));
  WindowSet();
  ASSERT_NE(ColorTable32, nullptr);
  std::vector<uint32_t> start(ColorTable32, ColorTable32 + 65536);
  for (int step = 1; step <= 6; ++step) {
    PalOpt = static_cast<uint8_t>((PalOpt + 1) % 6);
    Palette32();
    std::vector<uint32_t> now(ColorTable32, ColorTable32 + 65536);
    if (step < 6)
      EXPECT_NE(now, start) << "step " << step;
    else
      EXPECT_EQ(now, start);
  }
  EXPECT_EQ(PalOpt, 3);
}

TEST_F(PaletteTrueColor, FailedAllocationLeavesNoTable) {
  ASSERT_TRUE(Start("800x600x24", {}, 1));
  testing::internal::CaptureStdout();
  WindowSet();
  std::string console = testing::internal::GetCapturedStdout();
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_EQ(console, "Failed in allocation!\n");
  EXPECT_EQ(ColorTable32, nullptr);
  EXPECT_EQ(NumColors, 65536u);
  uint16_t *screenTable = WBScreen->ViewPort.ColorMap->ColorTable;
  EXPECT_EQ(screenTable, OldColorTable);
  // A later Palette command has no table to fill and must not install one.
  PalOpt = 4;
  Palette32();
  EXPECT_EQ(WBScreen->ViewPort.ColorMap->ColorTable, screenTable);
}

// Without the true-colour library a true-colour screen has no colour scheme:
// nothing is allocated and the colour count stays unknown.
TEST_F(PaletteTrueColor, NoSchemeWithoutTheTrueColourLibrary) {
  ASSERT_TRUE(Start("800x600x24", {"--without", "cybergraphics.library"}));
  long blocks = host::OutstandingBlocks();
  WindowSet();
  ASSERT_NE(InfoWindow, nullptr);
  EXPECT_EQ(BPP, 1);
  EXPECT_EQ(SDepth, 0);
  EXPECT_EQ(NumColors, 0u);
  EXPECT_EQ(NewColorTable, nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  // Shutdown hands this back to the colour map: it must be the screen's own.
  EXPECT_EQ(OldColorTable, WBScreen->ViewPort.ColorMap->ColorTable);
  EXPECT_NE(OldColorTable, nullptr);
}
