// Bitmaps: the planar layout the image writers read, and what each kind keeps.
#include <gtest/gtest.h>

#include "graphics.h"
#include "surface.h"

namespace {

// Owns a bitmap from AllocBitMap, released by the destructor, together with a RastPort that draws
// into it. The constructor passes no friend bitmap and asks for cleared planes.
struct Planar {
  BitMap *bm;
  RastPort rp;
  Planar(uint32_t w, uint32_t h, uint32_t d) : bm(AllocBitMap(w, h, d, BMF_CLEAR, nullptr)) {
    InitRastPort(&rp);
    rp.BitMap = bm;
  }
  ~Planar() { FreeBitMap(bm); }
  // The leftmost pixel of a byte is its top bit. For x = 20 that is byte 2 of the row and a shift
  // of 7 - 4 = 3.
  bool Bit(int plane, int x, int y) const {
    return bm->Planes[plane][y * bm->BytesPerRow + x / 8] >> (7 - x % 8) & 1;
  }
};

// Rows are rounded up to 16-pixel words: width 17 takes two words, 4 bytes, and width 323 takes 21
// words, 42 bytes.
TEST(HostGfxBitmap, PlanarRowsAreWholeWordsAndStartCleared) {
  struct Case { uint32_t width, depth; uint16_t bytesPerRow; };
  for (Case c : {Case{1, 1, 2}, Case{16, 4, 2}, Case{17, 5, 4}, Case{323, 8, 42}, Case{320, 8, 40}}) {
    Planar p(c.width, 3, c.depth);
    ASSERT_NE(p.bm, nullptr);
    EXPECT_EQ(p.bm->BytesPerRow, c.bytesPerRow) << c.width;
    EXPECT_EQ(p.bm->Rows, 3);
    EXPECT_EQ(p.bm->Depth, c.depth);
    // A planar bitmap keeps its pixels in Planes alone. Storage is set only for the kinds tested
    // with friends and deep colours below.
    EXPECT_EQ(p.bm->Storage, nullptr);
    for (uint32_t i = 0; i < 8; ++i) {
      if (i >= c.depth) {
        EXPECT_EQ(p.bm->Planes[i], nullptr);
        continue;
      }
      ASSERT_NE(p.bm->Planes[i], nullptr);
      for (int b = 0; b < c.bytesPerRow * 3; ++b) EXPECT_EQ(p.bm->Planes[i][b], 0);
    }
    EXPECT_EQ(GetBitMapAttr(p.bm, BMA_WIDTH), c.width);
    EXPECT_EQ(GetBitMapAttr(p.bm, BMA_HEIGHT), 3u);
    EXPECT_EQ(GetBitMapAttr(p.bm, BMA_DEPTH), c.depth);
  }
}

TEST(HostGfxBitmap, PlanarPenBitsLieInTheirPlaneByteAndBit) {
  Planar p(21, 2, 8);
  struct Case { int x, y; uint8_t pen; };
  // The points sit on byte edges: x = 7 is the last bit of byte 0, x = 8 the first of byte 1, and
  // x = 20 the last pixel of the row.
  const Case cases[] = {{0, 0, 0x01}, {7, 0, 0x80}, {8, 0, 0xA5}, {15, 1, 0x5A}, {20, 1, 0xFF}};
  for (Case c : cases) {
    SetAPen(&p.rp, c.pen);
    WritePixel(&p.rp, c.x, c.y);
  }
  for (Case c : cases) {
    for (int plane = 0; plane < 8; ++plane)
      EXPECT_EQ(p.Bit(plane, c.x, c.y), (c.pen >> plane & 1) != 0) << c.x << "," << c.y << " plane " << plane;
    EXPECT_EQ(ReadPixel(&p.rp, c.x, c.y), c.pen);
  }
  // Exactly the pixels written have bits set.
  int set = 0;
  // The pens have 1 + 1 + 4 + 4 + 8 = 18 bits set. Counting every byte of both rows, padding
  // included, finds stray bits that the checks at the five points would miss.
  for (int plane = 0; plane < 8; ++plane)
    for (int b = 0; b < p.bm->BytesPerRow * 2; ++b) set += __builtin_popcount(p.bm->Planes[plane][b]);
  int expected = 0;
  for (Case c : cases) expected += __builtin_popcount(c.pen);
  EXPECT_EQ(set, expected);
}

TEST(HostGfxBitmap, PadBitsAfterTheLastPixelStayZero) {
  Planar p(21, 4, 3);  // 32 bits a row, 11 of them padding
  SetAPen(&p.rp, 7);
  // The rectangle sticks out on all four sides, so it has to be clipped before it reaches the row
  // bytes.
  RectFill(&p.rp, -5, -5, 100, 100);
  SetRast(&p.rp, 7);
  uint8_t row[32];
  for (uint8_t &v : row) v = 7;
  // The line is 32 pens long for 21 pixels; the last 11 would land exactly in the padding.
  for (int y = 0; y < 4; ++y) WritePixelLine8(&p.rp, 0, y, 32, row, &p.rp);
  SetDrMd(&p.rp, COMPLEMENT);
  RectFill(&p.rp, 0, 0, 40, 3);
  // The second complement undoes the first, so pixels 0 to 20 hold pen 7 again when the rows are
  // checked.
  RectFill(&p.rp, 0, 0, 40, 3);
  for (int plane = 0; plane < 3; ++plane)
    for (int y = 0; y < 4; ++y) {
      const uint8_t *r = p.bm->Planes[plane] + y * p.bm->BytesPerRow;
      EXPECT_EQ(r[0], 0xFF);
      EXPECT_EQ(r[1], 0xFF);
      EXPECT_EQ(r[2], 0xF8) << "plane " << plane << " row " << y;  // pixels 16-20 only
      EXPECT_EQ(r[3], 0x00);
    }
}

TEST(HostGfxBitmap, FriendsKeepTheirFriendsKindAndDeepOnesHoldColours) {
  BitMap *screen8 = host::CreateSurfaceBitMap(64, 32, 8);
  BitMap *screen16 = host::CreateSurfaceBitMap(64, 32, 16);
  struct Case { BitMap *friendBm; uint32_t depth; host::PixelKind kind; uint32_t attrDepth; };
  // A pen screen as friend gives depth 8 a surface with Storage, where the first test got planes
  // for depth 8 without a friend. Depths above 8 get a colour kind even with a null friend.
  const Case cases[] = {{screen8, 8, host::PixelKind::Pen, 8},
                        {screen16, 16, host::PixelKind::Rgb16, 16},
                        {nullptr, 24, host::PixelKind::Rgb24, 24},
                        {nullptr, 32, host::PixelKind::Rgb32, 32},
                        {nullptr, 15, host::PixelKind::Rgb15, 15}};
  for (const Case &c : cases) {
    BitMap *bm = AllocBitMap(10, 3, c.depth, BMF_CLEAR | BMF_DISPLAYABLE, c.friendBm);
    ASSERT_NE(bm, nullptr);
    // Fatal on null, because the lines below read through Storage.
    ASSERT_NE(bm->Storage, nullptr);
    EXPECT_EQ(bm->Storage->Kind(), c.kind);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_WIDTH), 10u);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_HEIGHT), 3u);
    EXPECT_EQ(GetBitMapAttr(bm, BMA_DEPTH), c.attrDepth);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 10; ++x) EXPECT_EQ(bm->Storage->Raw(x, y), 0u);
    FreeBitMap(bm);
  }
  // The screens serve as friends in every pass of the table, so they go only after the loop,
  // through the counterpart of CreateSurfaceBitMap and not FreeBitMap.
  host::DestroySurfaceBitMap(screen8);
  host::DestroySurfaceBitMap(screen16);
}

// A refusal is a null result. Each size of zero is tried alone, and 70000 is a width that does not
// fit in 16 bits.
TEST(HostGfxBitmap, ImpossibleBitmapsAreRefused) {
  EXPECT_EQ(AllocBitMap(0, 10, 8, BMF_CLEAR, nullptr), nullptr);
  EXPECT_EQ(AllocBitMap(10, 0, 8, BMF_CLEAR, nullptr), nullptr);
  EXPECT_EQ(AllocBitMap(10, 10, 0, BMF_CLEAR, nullptr), nullptr);
  EXPECT_EQ(AllocBitMap(70000, 10, 8, BMF_CLEAR, nullptr), nullptr);
}

}  // namespace
