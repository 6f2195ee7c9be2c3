// Text in the 8 x 8 font: cells on the baseline, draw modes, and a font whose
// glyphs can be told apart.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "graphics.h"
#include "surface.h"

namespace {

struct Pane {
  BitMap *bm = host::CreateSurfaceBitMap(64, 32, 8);
  RastPort rp;
  Pane() {
    InitRastPort(&rp);
    rp.BitMap = bm;
  }
  ~Pane() { host::DestroySurfaceBitMap(bm); }
  int Pen(int x, int y) { return ReadPixel(&rp, x, y); }
};

TEST(HostGfxText, TheFontIsEightByEightWithItsBaselineAtSix) {
  TextAttr topaz{"topaz.font", 8, 0, 0};
  TextAttr other{"helvetica.font", 13, 0, 0};
  TextFont *font = OpenFont(&topaz);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->tf_YSize, 8);
  EXPECT_EQ(font->tf_XSize, 8);
  EXPECT_EQ(font->tf_Baseline, 6);
  EXPECT_EQ(OpenFont(&other), font);
  EXPECT_EQ(host::DefaultFont(), font);
  CloseFont(font);
  EXPECT_EQ(OpenFont(&topaz)->tf_YSize, 8) << "closing did not harm it";
  Pane p;
  EXPECT_EQ(p.rp.Font, font);
  EXPECT_EQ(p.rp.FgPen, 1);
  EXPECT_EQ(p.rp.BgPen, 0);
  EXPECT_EQ(p.rp.DrawMode, JAM2);
  const char *sentence = "To bring the Information Window forward!";
  EXPECT_EQ(TextLength(&p.rp, sentence, std::strlen(sentence)), 8 * 40);
  EXPECT_EQ(TextLength(&p.rp, "  ", 2), 16);
  EXPECT_EQ(TextLength(&p.rp, "", 0), 0);
}

TEST(HostGfxText, GlyphsStandOnTheBaselineAndAdvanceEightPixels) {
  Pane p;
  SetRast(&p.rp, 0);
  SetAPen(&p.rp, 2);
  Move(&p.rp, 10, 20);
  Text(&p.rp, "L_", 2);
  EXPECT_EQ(p.rp.cp_x, 26);
  EXPECT_EQ(p.rp.cp_y, 20);
  // L: the stem from the cell's top (baseline - 6) down to the baseline, the foot
  // on the baseline, nothing in the descender row.
  for (int y = 14; y <= 20; ++y) EXPECT_EQ(p.Pen(11, y), 2) << y;
  EXPECT_EQ(p.Pen(11, 13), 0);
  for (int x = 11; x <= 15; ++x) EXPECT_EQ(p.Pen(x, 20), 2) << x;
  for (int x = 10; x < 18; ++x) EXPECT_EQ(p.Pen(x, 21), 0) << x;
  // The underscore lies in the descender row of the next cell.
  for (int x = 19; x <= 23; ++x) EXPECT_EQ(p.Pen(x, 21), 2) << x;
  for (int x = 18; x < 26; ++x) EXPECT_EQ(p.Pen(x, 20), 0) << x;
}

TEST(HostGfxText, Jam2FillsTheCellJam1AndComplementTouchOnlyTheInk) {
  Pane p;
  SetRast(&p.rp, 5);
  SetAPen(&p.rp, 2);
  SetBPen(&p.rp, 1);
  Move(&p.rp, 0, 6);
  SetDrMd(&p.rp, JAM1);
  Text(&p.rp, "I", 1);
  EXPECT_EQ(p.Pen(0, 0), 5);
  EXPECT_EQ(p.Pen(3, 3), 2);
  SetDrMd(&p.rp, JAM2);
  Move(&p.rp, 8, 6);
  Text(&p.rp, "I", 1);
  EXPECT_EQ(p.Pen(8, 0), 1);
  EXPECT_EQ(p.Pen(15, 7), 1);
  EXPECT_EQ(p.Pen(11, 3), 2);
  EXPECT_EQ(p.Pen(16, 0), 5) << "beyond the cell";
  SetDrMd(&p.rp, COMPLEMENT);
  Move(&p.rp, 0, 6);
  Text(&p.rp, "I", 1);
  EXPECT_EQ(p.Pen(3, 3), 2 ^ 0xFF);
  EXPECT_EQ(p.Pen(0, 0), 5);
  Move(&p.rp, 0, 6);
  Text(&p.rp, "I", 1);
  EXPECT_EQ(p.Pen(3, 3), 2);
}

TEST(HostGfxText, TextClipsAtTheEdgesOfTheBitmap) {
  Pane p;
  SetAPen(&p.rp, 3);
  Move(&p.rp, 60, 3);  // half a cell off the right, three rows off the top
  Text(&p.rp, "HH", 2);
  Move(&p.rp, -4, 31);
  Text(&p.rp, "H", 1);
  EXPECT_EQ(p.rp.cp_x, 4);
  // Row 3 of H is its bar: x 61-63 on the top row; the rest is cut off.
  for (int x = 61; x < 64; ++x) EXPECT_EQ(p.Pen(x, 0), 3) << x;
  EXPECT_EQ(p.Pen(60, 0), 0);
  // Nothing wrapped round into the next rows' left end.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(p.Pen(x, y), 0) << x << "," << y;
  // The third H: only its right half, x 0-1, rows 25-31.
  EXPECT_EQ(p.Pen(1, 26), 3);
  EXPECT_EQ(p.Pen(0, 26), 0);
  EXPECT_EQ(p.Pen(0, 28), 3);
  EXPECT_EQ(p.Pen(1, 31), 3);
  EXPECT_EQ(p.Pen(2, 28), 0);
}

TEST(HostGfxText, EveryPrintableGlyphHasInkOfItsOwn) {
  std::set<std::string> shapes;
  for (int c = 33; c <= 126; ++c) {
    const uint8_t *rows = host::Glyph(static_cast<unsigned char>(c));
    int ink = 0;
    for (int r = 0; r < 8; ++r) ink += __builtin_popcount(rows[r]);
    EXPECT_GT(ink, 0) << static_cast<char>(c);
    shapes.insert(std::string(reinterpret_cast<const char *>(rows), 8));
  }
  EXPECT_EQ(shapes.size(), 94u) << "two characters share a glyph";
  for (int r = 0; r < 8; ++r) EXPECT_EQ(host::Glyph(' ')[r], 0);
  // The Right-Amiga sign is boxed; other codes draw blank.
  const uint8_t *sign = host::Glyph(0x80);
  EXPECT_EQ(sign[0], 0xFF);
  EXPECT_EQ(sign[7], 0xFF);
  for (int r = 1; r < 7; ++r) EXPECT_EQ(sign[r] & 0x81, 0x81);
  EXPECT_EQ(shapes.count(std::string(reinterpret_cast<const char *>(sign), 8)), 0u);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(host::Glyph(7)[r], 0);
}

}  // namespace
