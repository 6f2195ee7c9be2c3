// The colour display before the first image, and the colours put back at the end.
#include <gtest/gtest.h>

#include <vector>

#include "inspect.h"
#include "test_display_machine.h"

#include "display/colours.h"
#include "display/image.h"
#include "display/windows.h"
#include "fractal/pixels.h"

namespace {

// The pens the palette display shows, in order: those that images use.
std::vector<uint32_t> ShownPens(uint32_t first, uint32_t top) {
  std::vector<uint32_t> pens;
  for (uint32_t pen = first; pen <= top; ++pen)
    if (pen < 17 || pen > 19 || first == 0) pens.push_back(pen);
  return pens;
}

// Squares of 17 pixels, 16 apart, rows 17 apart; perRow squares to a row. The
// window's rastport clips what lies below the window.
void ExpectGrid(const std::vector<uint32_t> &pens, int perRow) {
  for (size_t i = 0; i < pens.size(); ++i) {
    int x = BLeft + 16 * static_cast<int>(i % perRow);
    int y = BTop + 17 * static_cast<int>(i / perRow);
    // A square's last column is the next square's first, unless it ends a row.
    bool ends = i % perRow == static_cast<size_t>(perRow - 1) || i + 1 == pens.size();
    for (int dy : {0, 5, 8, 16})
      for (int dx : {0, 8, 15, ends ? 16 : 0})
        if (y + dy < IntWindow->Height) {
          ASSERT_EQ(host::WindowPen(IntWindow, x + dx, y + dy), static_cast<int>(pens[i]))
              << "square " << i << " at " << x + dx << "," << y + dy;
        }
  }
}

}  // namespace

class PaletteShow : public DisplayTest {
 protected:
  void Open(const char *screen) {
    ASSERT_TRUE(Start(screen));
    WindowSet();
    ScreenSet();
    ASSERT_NE(IntWindow, nullptr);
  }
  void TearDown() override {
    WindowBuf = nullptr;
    DisplayTest::TearDown();
  }
};

TEST_F(PaletteShow, TwoHundredFiftySixPensInRowsOfSixteen) {
  Open("800x600x8");
  ASSERT_EQ(WWidth, 323);
  ASSERT_EQ(BLeft, 4);
  ASSERT_EQ(BTop, 11);
  uint16_t y = ShowPalette();
  EXPECT_EQ(y, 266);
  std::vector<uint32_t> pens = ShownPens(4, 255);
  ASSERT_EQ(pens.size(), 249u);
  ExpectGrid(pens, 16);
  // Nothing right of a full row.
  EXPECT_EQ(host::WindowPen(IntWindow, 4 + 16 * 16 + 1, 11 + 8), 0);
  // On a palette screen the true-colour display falls back to this one.
  EXPECT_EQ(ShowPicPalette(), 266);
}

TEST_F(PaletteShow, SixteenPensInOneRow) {
  Open("800x600x4");
  uint16_t y = ShowPalette();
  EXPECT_EQ(y, BTop);
  ExpectGrid(ShownPens(0, 15), 16);
}

TEST_F(PaletteShow, TrueColourMosaicOfEveryOtherEntry) {
  Open("800x600x24");
  ASSERT_EQ(IntWindow->Width, 345);
  ASSERT_EQ(IntWindow->Height, 272);
  ASSERT_NE(ColorTable32, nullptr);
  const uint32_t untouched = 0xFF000000;  // no table entry has a top byte
  std::vector<uint32_t> buffer(800 * 600, untouched);
  WindowBuf = reinterpret_cast<uint8_t *>(buffer.data());
  EXPECT_EQ(ShowPicPalette(), 254);
  auto at = [&](int x, int y) { return buffer[static_cast<size_t>(y) * WWidth + x]; };
  int squares = 0;
  for (int row = 0; row < 63; ++row) {
    for (int col = 0; col < 72; ++col, ++squares) {
      int x = 20 + 4 * col, y = 2 + 4 * row;
      uint32_t want = ColorTable32[2 * squares];
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
          ASSERT_EQ(at(x + dx, y + dy), want) << "square " << squares;
    }
    EXPECT_EQ(at(19, 2 + 4 * row), untouched);
    EXPECT_EQ(at(20 + 4 * 72, 2 + 4 * row), untouched);
  }
  EXPECT_EQ(squares, 4536);
  EXPECT_EQ(at(20, 254), untouched);
  EXPECT_EQ(at(20, 1), untouched);
}

TEST_F(PaletteShow, RestoreBringsBackTheScreenColours) {
  Open("800x600x8");
  ASSERT_NE(NewColorTable, nullptr);
  std::vector<uint16_t> original(OldColorTable, OldColorTable + 256);
  // Shutdown hands the screen its own table back before the restore.
  WBScreen->ViewPort.ColorMap->ColorTable = OldColorTable;
  RestoreOrigColors();
  for (uint32_t pen = 0; pen < 256; ++pen) {
    uint16_t w = original[pen];
    uint32_t want = Rgb((w >> 8 & 0xF) * 0x11, (w >> 4 & 0xF) * 0x11, (w & 0xF) * 0x11);
    ASSERT_EQ(ShownColor(pen), want) << "pen " << pen;
    ASSERT_EQ(OldColorTable[pen], w) << "pen " << pen;
  }
  MySetRGB(40, 0x68B);
  EXPECT_EQ(ShownColor(40), Rgb(0x66, 0x88, 0xBB));
  EXPECT_EQ(OldColorTable[40], 0x68B);
}
