// Colour indices to pens, and the grey fill of the true-colour buffer.
#include <gtest/gtest.h>

#include <vector>

#include "fractal/pixels.h"
#include "palette/palette.h"

namespace {

uint8_t PenOf(uint16_t index) {
  uint8_t pen[2] = {0xEE, 0xEE};
  PixelBuf = pen;
  PlotIt(index);
  EXPECT_EQ(PixelBuf, pen + 1);
  EXPECT_EQ(pen[1], 0xEE);
  return pen[0];
}

TEST(FractalPixels, PensForEachPaletteSize) {
  struct Case {
    uint32_t colors;
    uint16_t index;
    int pen;
  };
  const Case cases[] = {
      {16, 1, 1},     {16, 15, 15},   {16, 16, 1},     {16, 30, 15},   {16, 0xFFFF, 15},
      {32, 1, 5},     {32, 12, 16},   {32, 13, 20},    {32, 14, 21},   {32, 15, 22},
      {32, 16, 20},   {32, 27, 31},   {32, 28, 5},     {32, 0xFFFF, 31},
      {64, 59, 63},   {64, 60, 5},    {64, 13, 20},    {64, 0xFFFF, 63},
      {128, 123, 127}, {128, 124, 5}, {128, 0xFFFF, 127},
      {256, 1, 5},    {256, 251, 255}, {256, 252, 5},  {256, 13, 20},  {256, 0xFFFE, 27},
      {256, 0xFFFF, 255},
  };
  for (const Case &c : cases) {
    NumColors = c.colors;
    EXPECT_EQ(PenOf(c.index), c.pen) << c.colors << " colours, index " << c.index;
  }
}

// The pen of every escape count, against the rule as it is stated: subtract the
// span while the index is above it, add the lowest pen, move 17-19 up by 3.
TEST(FractalPixels, EveryCountCyclesThroughThePens) {
  for (uint32_t colors : {16u, 32u, 64u, 128u, 256u}) {
    NumColors = colors;
    int lo = colors == 16 ? 0 : 4;
    int span = static_cast<int>(colors) - 1 - lo;
    for (int index = 1; index < 0xFFFF; ++index) {
      int reduced = index;
      while (reduced > span) reduced -= span;
      int pen = reduced + lo;
      if (pen >= 17 && pen <= 19) pen += 3;
      ASSERT_EQ(PenOf(static_cast<uint16_t>(index)), pen) << colors << " colours, " << index;
    }
  }
}

TEST(FractalPixels, GreyFillsExactlyTheArea) {
  struct Case {
    uint32_t width, height;
  };
  for (Case c : {Case{3, 2}, Case{0, 5}, Case{5, 0}, Case{1, 1}}) {
    std::vector<uint32_t> buffer(12, 0x12345678);
    GreyPixels(buffer.data(), c.width, c.height);
    for (uint32_t i = 0; i < buffer.size(); ++i)
      EXPECT_EQ(buffer[i], i < c.width * c.height ? 0x00AAAAAAu : 0x12345678u)
          << c.width << " x " << c.height << ", word " << i;
  }
}

}  // namespace
