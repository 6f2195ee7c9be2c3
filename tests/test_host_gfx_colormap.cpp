// Colour maps: the registers, and the 12-bit words that land in whatever table
// ColorTable designates.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cybergraphics.h"
#include "graphics.h"
#include "surface.h"

namespace {

// Keeps the upper four bits of each 8-bit component: 0x6488B8 becomes 0x068B.
uint16_t WordOf(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 20 & 0xF) << 8 | (rgb >> 12 & 0xF) << 4 | (rgb >> 4 & 0xF));
}

// cm must stay declared before vp: members are initialised in that order, and vp copies the
// pointer.
struct Map {
  ColorMap *cm;
  ViewPort vp;
  explicit Map(int count) : cm(host::CreateColorMap(count, 0x8000)), vp{cm, 0x8000} {}
  ~Map() { host::DestroyColorMap(cm); }
};

TEST(HostGfxColorMap, StartsWithTheDesktopPensAndMatchingWords) {
  Map m(256);
  ASSERT_NE(m.cm->ColorTable, nullptr);
  EXPECT_EQ(m.cm->Count, 256);
  EXPECT_EQ(m.cm->VPModeID, 0x8000u);
  EXPECT_EQ(host::PenRgb(m.cm, 0), 0xAAAAAAu);
  EXPECT_EQ(host::PenRgb(m.cm, 1), 0x000000u);
  EXPECT_EQ(host::PenRgb(m.cm, 2), 0xFFFFFFu);
  EXPECT_EQ(host::PenRgb(m.cm, 3), 0x6488B8u);
  std::vector<uint32_t> seen;
  for (int pen = 0; pen < 256; ++pen) {
    EXPECT_EQ(m.cm->ColorTable[pen], WordOf(host::PenRgb(m.cm, pen))) << pen;
    seen.push_back(host::PenRgb(m.cm, pen));
  }
  // A palette of 256 different colours, and a smaller map starts the same way.
  std::sort(seen.begin(), seen.end());
  // std::unique drops only neighbouring duplicates, hence the sort; it returns the end only when
  // no colour occurs twice.
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  Map small(16);
  for (int pen = 0; pen < 16; ++pen) EXPECT_EQ(host::PenRgb(small.cm, pen), host::PenRgb(m.cm, pen));
  EXPECT_EQ(host::PenRgb(small.cm, 16), 0u) << "no pen beyond the count";
}

// The setters change two things: the map's registers, read by PenRgb, and a 12-bit word written
// through whatever ColorTable points to during the call.
TEST(HostGfxColorMap, WordsLandInTheTableInstalledAtThatMoment) {
  Map m(32);
  uint16_t *own = m.cm->ColorTable;
  const uint16_t ownWord5 = own[5];
  std::vector<uint16_t> program(2000, 0x0BAD);  // as large as the program's copy
  m.cm->ColorTable = program.data();
  // Components are left-aligned in 32 bits. The register keeps the top eight (0x12, 0x34, 0xFE),
  // the word the top four (1, 3, F).
  SetRGB32(&m.vp, 5, 0x12FFFFFF, 0x34000000, 0xFE000000);
  EXPECT_EQ(program[5], 0x013F);
  EXPECT_EQ(own[5], ownWord5) << "the map's own table is not the designated one";
  EXPECT_EQ(host::PenRgb(m.cm, 5), 0x1234FEu);
  // 0x1F counts as F, and each four-bit value is doubled to eight bits: A becomes AA.
  SetRGB4(&m.vp, 6, 0xA, 0x5, 0x1F);  // only the low four bits of each count
  EXPECT_EQ(program[6], 0x0A5F);
  EXPECT_EQ(host::PenRgb(m.cm, 6), 0xAA55FFu);
  const uint16_t words[3] = {0x0F00, 0x00F0, 0x0123};
  LoadRGB4(&m.vp, words, 3);
  EXPECT_EQ(program[0], 0x0F00);
  EXPECT_EQ(program[2], 0x0123);
  EXPECT_EQ(host::PenRgb(m.cm, 0), 0xFF0000u);
  EXPECT_EQ(host::PenRgb(m.cm, 2), 0x112233u);
  // Pens beyond the map change nothing, not even the designated table.
  SetRGB32(&m.vp, 32, 0, 0, 0);
  SetRGB4(&m.vp, -1, 0, 0, 0);
  EXPECT_EQ(program[32], 0x0BAD);

  m.cm->ColorTable = own;
  // With the map's own table back, the new word goes there and the other table keeps its old one.
  SetRGB32(&m.vp, 5, 0x10000000, 0x20000000, 0x30000000);
  EXPECT_EQ(own[5], 0x0123);
  EXPECT_EQ(program[5], 0x013F);
  m.cm->ColorTable = nullptr;  // no table at all: the registers still change
  SetRGB32(&m.vp, 7, 0x77000000, 0x77000000, 0x77000000);
  EXPECT_EQ(host::PenRgb(m.cm, 7), 0x777777u);
  m.cm->ColorTable = own;
}

TEST(HostGfxColorMap, PensShowTheirNewColourAtOnceOnPenSurfaces) {
  Map m(256);
  // Pen surfaces take their colours from this map, which is shared state outside the test.
  host::SetDisplayColorMap(m.cm);
  BitMap *screen = host::CreateSurfaceBitMap(4, 4, 8);
  RastPort rp;
  InitRastPort(&rp);
  rp.BitMap = screen;
  SetAPen(&rp, 40);
  RectFill(&rp, 0, 0, 3, 3);
  uint8_t rgb[3];
  // The pixels were filled before this change. The surface stores pen 40, not a colour, so the
  // read below finds the new one without redrawing.
  SetRGB32(&m.vp, 40, 0x01000000, 0x02000000, 0x03000000);
  ReadPixelArray(rgb, 0, 0, 3, &rp, 2, 2, 1, 1, RECTFMT_RGB);
  EXPECT_EQ(rgb[0], 1);
  EXPECT_EQ(rgb[1], 2);
  EXPECT_EQ(rgb[2], 3);
  EXPECT_EQ(ReadPixel(&rp, 2, 2), 40);
  host::DestroySurfaceBitMap(screen);
  // Cleared before m is destroyed, or the display would keep a pointer to a dead map.
  host::SetDisplayColorMap(nullptr);
}

}  // namespace
