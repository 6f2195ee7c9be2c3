// Pixels through rastports: rows of pens, complement, clipping, and what
// true-colour storage gives back.
#include <gtest/gtest.h>

#include <vector>

#include "cybergraphics.h"
#include "graphics.h"
#include "surface.h"

namespace {

// A rastport on a bitmap of one kind: planar (no friend), a pen or a true-colour
// surface (a friend of a screen-like bitmap of that depth).
struct Target {
  BitMap *like = nullptr;
  BitMap *bm = nullptr;
  RastPort rp;
  Target(int w, int h, int depth, bool planar) {
    if (!planar) like = host::CreateSurfaceBitMap(8, 8, depth);
    bm = AllocBitMap(w, h, depth, BMF_CLEAR, like);
    InitRastPort(&rp);
    rp.BitMap = bm;
  }
  // Only a surface target has a friend to destroy, since like stays null for a planar one. The
  // bitmap goes first, in reverse of the order they were made.
  ~Target() {
    FreeBitMap(bm);
    if (like) host::DestroySurfaceBitMap(like);
  }
};

struct Kind {
  int depth;
  bool planar;
};
const Kind kPenKinds[] = {{8, true}, {5, true}, {8, false}, {4, false}};
const Kind kAllKinds[] = {{8, true}, {5, true}, {8, false}, {4, false}, {15, false}, {16, false}, {24, false}, {32, false}};

// Pens step by 37 and are cut to the depth: at depth 5 the row runs 11, 16, 21, 26, 31, 4. The
// step is odd, so neighbours differ and a row that lands one pixel off fails the comparison.
std::vector<uint8_t> Row(int n, int depth) {
  std::vector<uint8_t> row(n);
  for (int i = 0; i < n; ++i) row[i] = static_cast<uint8_t>((i * 37 + 11) & ((1 << depth) - 1));
  return row;
}

TEST(HostGfxPixels, RowsOfPensRoundTripOnPlanarAndChunky) {
  for (Kind k : kPenKinds) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : " chunky"));
    Target t(37, 5, k.depth, k.planar);
    Target temp(37, 1, k.depth, false);
    const std::vector<uint8_t> row = Row(37, k.depth);
    for (int y = 0; y < 5; ++y) {
      // Row y starts at column y with that column's pen, so pixel x holds row[x] wherever it was
      // written. For y = 3, 34 pens from row[3] on fill x 3 to 36.
      std::vector<uint8_t> shifted(row.begin() + y, row.end());
      EXPECT_EQ(WritePixelLine8(&t.rp, y, y, 37 - y, shifted.data(), &temp.rp), 37 - y);
    }
    for (int y = 0; y < 5; ++y) {
      // The buffer is longer than the widest row, so the marker at index 37 - y, right after the
      // last pixel, is still inside it.
      std::vector<uint8_t> back(48, 0xEE);
      EXPECT_EQ(ReadPixelLine8(&t.rp, y, y, 37 - y, back.data(), &temp.rp), 37 - y);
      for (int i = 0; i < 37 - y; ++i) ASSERT_EQ(back[i], row[y + i]) << "row " << y << " pixel " << i;
      EXPECT_EQ(back[37 - y], 0xEE) << "wrote past the width";
      // The pixels left of the row's start were not touched.
      for (int x = 0; x < y; ++x) EXPECT_EQ(ReadPixel(&t.rp, x, y), 0);
    }
  }
}

TEST(HostGfxPixels, RowsClipToTheBitmapAndPensToItsDepth) {
  for (Kind k : kPenKinds) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : " chunky"));
    Target t(20, 2, k.depth, k.planar);
    std::vector<uint8_t> full(16, 0xFF);
    // Sixteen pens from x 12 would end at x 27, but the bitmap ends at 19, so 8 are written and
    // counted. Row 2 lies below a bitmap of two rows, hence 0.
    EXPECT_EQ(WritePixelLine8(&t.rp, 12, 1, 16, full.data(), &t.rp), 8);
    EXPECT_EQ(WritePixelLine8(&t.rp, 0, 2, 16, full.data(), &t.rp), 0);
    EXPECT_EQ(ReadPixel(&t.rp, 11, 1), 0);
    EXPECT_EQ(ReadPixel(&t.rp, 19, 1), (1 << k.depth) - 1);
    std::vector<uint8_t> back(16, 0xEE);
    // Only x 16 to 19 exist, so the count is 4, yet the other four bytes asked for must come back
    // as 0, not as the 0xEE they held.
    EXPECT_EQ(ReadPixelLine8(&t.rp, 16, 1, 8, back.data(), &t.rp), 4);
    const int mask = (1 << k.depth) - 1;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(back[i], i < 4 ? mask : 0) << i;
  }
}

TEST(HostGfxPixels, RowsWithoutATemporaryBitmapMoveNothing) {
  Target t(16, 1, 8, true);
  RastPort noBitmap;
  InitRastPort(&noBitmap);
  std::vector<uint8_t> row(16, 9);
  EXPECT_EQ(WritePixelLine8(&t.rp, 0, 0, 16, row.data(), &noBitmap), 0);
  EXPECT_EQ(WritePixelLine8(&t.rp, 0, 0, 16, row.data(), nullptr), 0);
  EXPECT_EQ(ReadPixel(&t.rp, 0, 0), 0);
  // This gives the bitmap a pixel unlike the buffer's 9s: a read that moved anything would turn
  // row[0] into 3.
  SetAPen(&t.rp, 3);
  WritePixel(&t.rp, 0, 0);
  EXPECT_EQ(ReadPixelLine8(&t.rp, 0, 0, 16, row.data(), &noBitmap), 0);
  EXPECT_EQ(row[0], 9);
}

TEST(HostGfxPixels, ComplementInvertsEveryPlaneOrEveryGunAndTwiceRestores) {
  for (Kind k : kAllKinds) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : ""));
    Target t(12, 6, k.depth, k.planar);
    host::Canvas pixels(t.bm);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x)
        pixels.SetValue(x, y, pixels.HasPens() ? (x * 5 + y) : (x * 0x151515u + y * 0x0A0B0Cu));
    // Expected values start from what the bitmap gives back, not from what was set, because
    // storage cuts pens to the depth and 15 and 16 bit surfaces lose low colour bits.
    std::vector<uint32_t> before;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) before.push_back(pixels.Value(x, y));
    // True colour inverts in all 24 bits even on 15 and 16 bit surfaces: a 5-bit gun of 16 reads
    // as 0x84, and its inverse 15 reads as 0x7B, which is 0x84 ^ 0xFF.
    const uint32_t mask = pixels.HasPens() ? (1u << k.depth) - 1 : 0xFFFFFF;

    SetDrMd(&t.rp, COMPLEMENT);
    SetAPen(&t.rp, 1);  // the pen makes no difference
    RectFill(&t.rp, 2, 1, 9, 4);
    WritePixel(&t.rp, 0, 0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inverted = (x >= 2 && x <= 9 && y >= 1 && y <= 4) || (x == 0 && y == 0);
        ASSERT_EQ(pixels.Value(x, y), inverted ? before[y * 12 + x] ^ mask : before[y * 12 + x]) << x << "," << y;
      }
    // The second pass must cover exactly the pixels of the first, or some would stay inverted. Pen
    // 200 does not fit depths 4 and 5, which must not matter either.
    SetAPen(&t.rp, 200);
    RectFill(&t.rp, 2, 1, 9, 4);
    WritePixel(&t.rp, 0, 0);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) ASSERT_EQ(pixels.Value(x, y), before[y * 12 + x]) << x << "," << y;
  }
}

TEST(HostGfxPixels, TrueColourComplementThroughRgbPixelsTwiceRestores) {
  for (int depth : {15, 16, 24, 32}) {
    Target t(4, 1, depth, false);
    // Quantizing first makes the comparisons below exact: at 16 bits 0x1F80E3 becomes 0x1882E7,
    // which the surface can hold without loss.
    const uint32_t colour = host::Quantize(host::KindForDepth(depth), 0x1F80E3);
    WriteRGBPixel(&t.rp, 1, 0, colour);
    for (int round = 1; round <= 2; ++round) {
      const uint32_t v = ReadRGBPixel(&t.rp, 1, 0);
      // Subtracting a 24-bit value from 0xFFFFFF never borrows, so it equals the XOR expected on
      // the next line.
      WriteRGBPixel(&t.rp, 1, 0, (0xFFFFFF - v) & 0xFFFFFF);
      EXPECT_EQ(ReadRGBPixel(&t.rp, 1, 0), round == 1 ? colour ^ 0xFFFFFF : colour) << depth;
    }
  }
}

TEST(HostGfxPixels, DrawingClipsToTheBitmapWithCornersIncluded) {
  for (Kind k : kPenKinds) {
    SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : " chunky"));
    Target t(10, 8, k.depth, k.planar);
    SetAPen(&t.rp, 3);
    RectFill(&t.rp, 7, -4, 30, 2);  // off the top and the right
    RectFill(&t.rp, 0, 5, 0, 5);    // one pixel
    RectFill(&t.rp, 4, 4, 3, 4);    // empty: left beyond right
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = (x >= 7 && y <= 2) || (x == 0 && y == 5);
        EXPECT_EQ(ReadPixel(&t.rp, x, y), inside ? 3 : 0) << x << "," << y;
      }
    // One point just past each edge: both calls report -1 there. The first pair names its type so
    // that the plain braces after it can follow.
    for (auto [x, y] : {std::pair{-1, 0}, {10, 0}, {0, -1}, {0, 8}}) {
      EXPECT_EQ(ReadPixel(&t.rp, x, y), -1);
      EXPECT_EQ(WritePixel(&t.rp, x, y), -1);
    }
    SetRast(&t.rp, 2);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(ReadPixel(&t.rp, x, y), 2);
  }
}

TEST(HostGfxPixels, SixteenAndFifteenBitSurfacesGiveBackWhatTheyCanShow) {
  struct Case { int depth; uint32_t in, out; };
  // Lost low bits are refilled from the gun's high bits. At 16 bits 0x80 keeps 5 bits in red,
  // giving 0x84, but 6 in green, giving 0x82. At depth 32 the top byte is dropped.
  const Case cases[] = {
      {16, 0xFFFFFF, 0xFFFFFF}, {16, 0x000000, 0x000000}, {16, 0x123456, 0x103452},
      {16, 0x808080, 0x848284}, {16, 0x07FC03, 0x00FF00}, {15, 0xFFFFFF, 0xFFFFFF},
      {15, 0x123456, 0x103152}, {15, 0x808080, 0x848484}, {15, 0x07FC03, 0x00FF00},
      {24, 0x123456, 0x123456}, {32, 0xAB123456, 0x123456}};
  for (Case c : cases) {
    Target t(2, 2, c.depth, false);
    EXPECT_EQ(WriteRGBPixel(&t.rp, 1, 1, c.in), 0);
    EXPECT_EQ(ReadRGBPixel(&t.rp, 1, 1), c.out) << c.depth << " " << std::hex << c.in;
    EXPECT_EQ(host::Quantize(host::KindForDepth(c.depth), c.in), c.out);
    EXPECT_EQ(ReadRGBPixel(&t.rp, 0, 1), 0u) << "neighbour changed";
  }
}

TEST(HostGfxPixels, PensOnTrueColourBitmapsDrawThePensColourOfTheMoment) {
  ColorMap *cm = host::CreateColorMap(256, 0x40000018);
  // Pens become colours through the display's map, so it has to be set before anything is drawn
  // with a pen.
  host::SetDisplayColorMap(cm);
  ViewPort vp{cm, 0x8000};
  Target t(4, 1, 24, false);
  SetRGB32(&vp, 9, 0x12000000, 0x34000000, 0x56000000);
  SetAPen(&t.rp, 9);
  WritePixel(&t.rp, 0, 0);
  SetRGB32(&vp, 9, 0xAB000000, 0xCD000000, 0xEF000000);
  // Same pen, new colour: pixel 0 must keep 0x123456, since a true-colour bitmap stores the colour
  // and not the pen.
  WritePixel(&t.rp, 1, 0);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 0, 0), 0x123456u);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 1, 0), 0xABCDEFu);
  // A row of pens lands as their colours.
  uint8_t pens[2] = {2, 3};
  WritePixelLine8(&t.rp, 2, 0, 2, pens, &t.rp);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 2, 0), 0xFFFFFFu);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 3, 0), 0x6488B8u);
  // The display must let go of the map before it is destroyed, or later drawing could look up pens
  // in freed memory.
  host::SetDisplayColorMap(nullptr);
  host::DestroyColorMap(cm);
}

}  // namespace
