// True-colour modes and pixel arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cybergraphics.h"
#include "surface.h"

namespace {

TEST(HostGfxCyber, OnlyTrueColourModesAreCyberModes) {
  struct Case { uint32_t id; bool cyber; uint32_t depth, bytes; };
  // In the accepted IDs the low byte is the depth, 0x18 being 24. That alone is not enough:
  // 0x50000018 has the same low byte and is refused, as are depths 8 and 17 under the accepted
  // prefix.
  const Case cases[] = {{0x4000000F, true, 15, 2}, {0x40000010, true, 16, 2}, {0x40000018, true, 24, 3},
                        {0x40000020, true, 32, 4}, {0x40000008, false, 0, 0}, {0x40000011, false, 0, 0},
                        {0x8000, false, 0, 0},     {0x8004, false, 0, 0},     {0x50000018, false, 0, 0}};
  std::vector<uint32_t> formats;
  for (Case c : cases) {
    EXPECT_EQ(IsCyberModeID(c.id), c.cyber) << std::hex << c.id;
    EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_DEPTH, c.id), c.depth) << std::hex << c.id;
    EXPECT_EQ(GetCyberIDAttr(CYBRIDATTR_BPPIX, c.id), c.bytes) << std::hex << c.id;
    if (c.cyber) formats.push_back(GetCyberIDAttr(CYBRIDATTR_PIXFMT, c.id));
  }
  std::sort(formats.begin(), formats.end());
  EXPECT_EQ(std::unique(formats.begin(), formats.end()), formats.end()) << "each depth its own format";
  // After the sort the smallest format comes first, so this shows that none of them is 0.
  EXPECT_EQ(formats.front() != 0, true);
}

// Owns a surface of the given depth, 6 by 4 pixels unless told otherwise, and a RastPort on it.
struct Target {
  BitMap *bm;
  RastPort rp;
  explicit Target(int depth, int w = 6, int h = 4) : bm(host::CreateSurfaceBitMap(w, h, depth)) {
    InitRastPort(&rp);
    rp.BitMap = bm;
  }
  ~Target() { host::DestroySurfaceBitMap(bm); }
};

// Red grows with x, green and blue with y, so a swapped axis or a shifted pixel shows. The largest
// value used, at (3, 2), is 0x2E363E, with no carry between components.
uint32_t Colour(int x, int y) { return static_cast<uint32_t>(0x102030 + x * 0x0A0000 + y * 0x000B07); }

// A source with a margin: the rectangle starts at (2, 1) of rows 40 bytes long.
std::vector<uint8_t> Source(uint8_t format, int w, int h) {
  const int bytes = format == RECTFMT_ARGB ? 4 : 3;
  std::vector<uint8_t> src(40 * (h + 1), 0xCC);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The row and column offsets match the source position (2, 1) passed by the callers: pixel
      // (0, 0) is at byte 48 for ARGB and 46 for RGB.
      uint8_t *p = &src[40 * (y + 1) + bytes * (x + 2)];
      const uint32_t c = Colour(x, y);
      // ARGB pixels are whole 32-bit words in the machine's own byte order, with a zero top byte;
      // RGB pixels are single bytes, red first.
      if (format == RECTFMT_ARGB)
        std::memcpy(p, &c, 4);
      else
        p[0] = c >> 16, p[1] = c >> 8 & 0xFF, p[2] = c & 0xFF;
    }
  return src;
}

TEST(HostGfxCyber, PixelArraysRoundTripInBothFormats) {
  for (uint8_t format : {RECTFMT_ARGB, RECTFMT_RGB}) {
    SCOPED_TRACE(static_cast<int>(format));
    const int bytes = format == RECTFMT_ARGB ? 4 : 3;
    Target t(24);
    const std::vector<uint8_t> src = Source(format, 4, 3);
    // The result is the number of pixels written, 4 * 3 = 12.
    EXPECT_EQ(WritePixelArray(src.data(), 2, 1, 40, &t.rp, 1, 1, 4, 3, format), 12u);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) {
        // The rectangle covers columns 1 to 4 and rows 1 to 3. Row 3 is the last of the bitmap, so
        // y needs no upper limit.
        const bool inside = x >= 1 && x <= 4 && y >= 1;
        EXPECT_EQ(ReadRGBPixel(&t.rp, x, y), inside ? Colour(x - 1, y - 1) : 0u) << x << "," << y;
      }
    // Same size and filler as the source, so the byte comparison also proves that the margins
    // around the rectangle were left alone.
    std::vector<uint8_t> back(40 * 4, 0xCC);
    EXPECT_EQ(ReadPixelArray(back.data(), 2, 1, 40, &t.rp, 1, 1, 4, 3, format), 12u);
    for (size_t i = 0; i < back.size(); ++i) ASSERT_EQ(back[i], src[i]) << "byte " << i << " of " << bytes;
  }
}

TEST(HostGfxCyber, PixelArraysClipToTheBitmap) {
  Target t(32);
  const std::vector<uint8_t> src = Source(RECTFMT_ARGB, 4, 3);
  // From (4, 2) only 2 columns and 2 rows remain of the 6 by 4 bitmap, so 4 of the 12 pixels
  // count.
  EXPECT_EQ(WritePixelArray(src.data(), 2, 1, 40, &t.rp, 4, 2, 4, 3, RECTFMT_ARGB), 4u);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 4, 2), Colour(0, 0));
  EXPECT_EQ(ReadRGBPixel(&t.rp, 5, 3), Colour(1, 1));
  EXPECT_EQ(ReadRGBPixel(&t.rp, 6, 3), 0xFFFFFFFFu) << "outside";
  std::vector<uint8_t> back(3 * 8, 0xCC);
  // Two of the eight pixels exist. They fill bytes 0 to 5, and byte 6 keeps its filler.
  EXPECT_EQ(ReadPixelArray(back.data(), 0, 0, 24, &t.rp, 4, 3, 8, 1, RECTFMT_RGB), 2u);
  EXPECT_EQ(back[3], Colour(1, 1) >> 16);
  EXPECT_EQ(back[6], 0xCC) << "nothing for pixels beyond the bitmap";
  EXPECT_EQ(WritePixelArray(src.data(), 0, 0, 40, &t.rp, 6, 0, 4, 3, RECTFMT_ARGB), 0u);
  EXPECT_EQ(WriteRGBPixel(&t.rp, 6, 0, 0x123456), -1);
}

TEST(HostGfxCyber, OnPenSurfacesColoursAreReadAsThePensShowThem) {
  ColorMap *cm = host::CreateColorMap(256, 0x8000);
  host::SetDisplayColorMap(cm);
  Target t(8);
  SetAPen(&t.rp, 3);
  RectFill(&t.rp, 0, 0, 5, 3);
  const std::vector<uint8_t> src = Source(RECTFMT_ARGB, 4, 3);
  // A pen surface takes no colours: the array write reports 0 pixels, the single write -1, and pen
  // 3 stays.
  EXPECT_EQ(WritePixelArray(src.data(), 2, 1, 40, &t.rp, 0, 0, 4, 3, RECTFMT_ARGB), 0u);
  EXPECT_EQ(WriteRGBPixel(&t.rp, 1, 1, 0xFFFFFF), -1);
  EXPECT_EQ(ReadPixel(&t.rp, 1, 1), 3);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 1, 1), 0x6488B8u);
  uint8_t rgb[6];
  EXPECT_EQ(ReadPixelArray(rgb, 0, 0, 6, &t.rp, 4, 2, 2, 1, RECTFMT_RGB), 2u);
  // Bytes 3 to 5 are the second pixel, pen 3 looked up in the display map.
  EXPECT_EQ(rgb[3], 0x64);
  EXPECT_EQ(rgb[4], 0x88);
  EXPECT_EQ(rgb[5], 0xB8);
  // The display must let go of the map before it is destroyed.
  host::SetDisplayColorMap(nullptr);
  host::DestroyColorMap(cm);
}

TEST(HostGfxCyber, UnknownFormatsAreRefused) {
  Target t(24);
  // Not zero, so a write that got through would differ from the cleared surface.
  uint32_t buffer[4] = {0x123456, 0x123456, 0x123456, 0x123456};
  EXPECT_EQ(WritePixelArray(buffer, 0, 0, 16, &t.rp, 0, 0, 4, 1, 7), 0u);
  EXPECT_EQ(ReadRGBPixel(&t.rp, 0, 0), 0u);
  EXPECT_EQ(ReadPixelArray(buffer, 0, 0, 16, &t.rp, 0, 0, 4, 1, 7), 0u);
  EXPECT_EQ(buffer[0], 0x123456u);
}

}  // namespace
