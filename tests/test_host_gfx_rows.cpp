// Whole rows read and boxes filled at once: on every kind of bitmap they must give
// exactly what the same pixels read or drawn one at a time give, clipped alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cybergraphics.h"
#include "graphics.h"
#include "surface.h"

namespace {

constexpr int kW = 23, kH = 5;

// A bitmap of one kind, painted with pixels that differ from their neighbours:
// planar (no friend), or a pen or true-colour surface (a friend of that depth).
struct Painted {
  BitMap *like = nullptr;
  BitMap *bm = nullptr;
  RastPort rp;
  Painted(int depth, bool planar) {
    if (!planar) like = host::CreateSurfaceBitMap(8, 8, depth);
    bm = AllocBitMap(kW, kH, depth, BMF_CLEAR, like);
    InitRastPort(&rp);
    rp.BitMap = bm;
    host::Canvas pixels(bm);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        pixels.SetValue(x, y, pixels.HasPens() ? (x * 7 + y * 3) : (x * 0x0B1D2Fu + y * 0x3A0907u));
  }
  ~Painted() {
    FreeBitMap(bm);
    if (like) host::DestroySurfaceBitMap(like);
  }
  Painted(const Painted &) = delete;
  Painted &operator=(const Painted &) = delete;
};

struct Kind {
  int depth;
  bool planar;
};
const Kind kKinds[] = {{8, true}, {5, true}, {8, false}, {4, false},
                       {15, false}, {16, false}, {24, false}, {32, false}};

// A row of sizeX pixels from x on row y: inside, cut at either side, beyond.
struct RowCase {
  int x, y, n;
};
const RowCase kRows[] = {{0, 0, kW}, {3, 2, 9}, {15, 4, 20}, {kW - 1, 1, 1}, {kW, 1, 4},
                         {0, kH, 6}, {5, 3, 0}};

// The palette the pens show: every pen its own colour.
struct Colours {
  ColorMap *cm = host::CreateColorMap(256, 0x8000);
  Colours() {
    ViewPort vp{cm, 0x8000};
    for (uint32_t pen = 0; pen < 256; ++pen)
      SetRGB32(&vp, pen, (pen * 0x01010101u) ^ 0x5A000000, pen * 0x03000000u, ~pen << 24);
    host::SetDisplayColorMap(cm);
  }
  ~Colours() {
    host::SetDisplayColorMap(nullptr);
    host::DestroyColorMap(cm);
  }
};

TEST(HostGfxRows, PixelArraysReadWhatSinglePixelsRead) {
  Colours colours;
  for (Kind k : kKinds)
    for (uint8_t format : {RECTFMT_RGB, RECTFMT_ARGB})
      for (RowCase c : kRows) {
        SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : "")
                                        << " format " << int{format} << " at " << c.x << ","
                                        << c.y << " n " << c.n);
        Painted t(k.depth, k.planar);
        const int bytes = format == RECTFMT_RGB ? 3 : 4;
        // Two rows of the buffer, the rectangle from byte offset 1 (not aligned):
        // row y and the row below it.
        const int mod = bytes * (c.n + 2);
        std::vector<uint8_t> got(2 * mod + 8, 0xEE), want(got);
        const uint32_t count = ReadPixelArray(got.data(), 0, 0, static_cast<uint16_t>(mod), &t.rp,
                                              c.x, c.y, c.n, 2, format);
        uint32_t inside = 0;
        for (int dy = 0; dy < 2; ++dy)
          for (int i = 0; i < c.n; ++i) {
            const uint32_t rgb = ReadRGBPixel(&t.rp, c.x + i, c.y + dy);
            if (rgb == 0xFFFFFFFF) continue;
            ++inside;
            uint8_t *p = &want[dy * mod + bytes * i];
            if (format == RECTFMT_RGB) {
              p[0] = rgb >> 16, p[1] = rgb >> 8 & 0xFF, p[2] = rgb & 0xFF;
            } else {
              std::memcpy(p, &rgb, 4);
            }
          }
        EXPECT_EQ(count, inside);
        EXPECT_EQ(got, want);
      }
}

TEST(HostGfxRows, RowsOfPensReadWhatSinglePixelsRead) {
  for (Kind k : kKinds)
    for (RowCase c : kRows) {
      SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : "")
                                      << " at " << c.x << "," << c.y << " n " << c.n);
      Painted t(k.depth, k.planar);
      std::vector<uint8_t> got(static_cast<size_t>(c.n) + 4, 0xEE), want(got);
      int32_t read = 0;
      for (int i = 0; i < c.n; ++i) {
        const int32_t pen = ReadPixel(&t.rp, c.x + i, c.y);
        want[i] = static_cast<uint8_t>(pen < 0 ? 0 : pen);
        read += pen >= 0;
      }
      EXPECT_EQ(ReadPixelLine8(&t.rp, c.x, c.y, c.n, got.data(), &t.rp), read);
      EXPECT_EQ(got, want);
    }
}

// Box fills in JAM1 against the same pixels drawn one by one, and COMPLEMENT,
// which inverts what is there.
TEST(HostGfxRows, FilledBoxesHoldWhatSinglePixelsHold) {
  Colours colours;
  struct Box {
    int x0, y0, x1, y1;
  };
  const Box boxes[] = {{0, 0, kW - 1, kH - 1}, {2, 1, 12, 3}, {-3, -2, 4, 1}, {18, 3, 40, 9},
                       {7, 2, 7, 2}, {6, 2, 5, 2}};
  for (Kind k : kKinds)
    for (int mode : {JAM1, COMPLEMENT})
      for (Box b : boxes) {
        SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : "")
                                        << " mode " << mode << " box " << b.x0 << "," << b.y0
                                        << " " << b.x1 << "," << b.y1);
        Painted filled(k.depth, k.planar), drawn(k.depth, k.planar);
        for (RastPort *rp : {&filled.rp, &drawn.rp}) {
          SetAPen(rp, 13);
          SetDrMd(rp, mode);
        }
        RectFill(&filled.rp, b.x0, b.y0, b.x1, b.y1);
        for (int y = b.y0; y <= b.y1; ++y)
          for (int x = b.x0; x <= b.x1; ++x) WritePixel(&drawn.rp, x, y);
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(ReadRGBPixel(&filled.rp, x, y), ReadRGBPixel(&drawn.rp, x, y)) << x << "," << y;
            ASSERT_EQ(ReadPixel(&filled.rp, x, y), ReadPixel(&drawn.rp, x, y)) << x << "," << y;
          }
      }
}

// Text in every draw mode, whole and cut at the edges, against its glyphs'
// pixels drawn one by one (the background only in JAM2).
TEST(HostGfxRows, TextHoldsWhatItsGlyphsDrawnPixelByPixelHold) {
  Colours colours;
  struct Place {
    int x, baseline;
  };
  const Place places[] = {{1, 6}, {-5, 9}, {12, 3}, {kW - 10, kH + 2}};
  const char *text = "L1#g";
  for (Kind k : kKinds)
    for (int mode : {JAM1, JAM2, COMPLEMENT})
      for (Place at : places) {
        SCOPED_TRACE(testing::Message() << "depth " << k.depth << (k.planar ? " planar" : "")
                                        << " mode " << mode << " at " << at.x << ","
                                        << at.baseline);
        Painted written(k.depth, k.planar), drawn(k.depth, k.planar);
        SetAPen(&written.rp, 13);
        SetBPen(&written.rp, 6);
        SetDrMd(&written.rp, mode);
        Move(&written.rp, at.x, at.baseline);
        Text(&written.rp, text, 4);
        SetDrMd(&drawn.rp, mode == COMPLEMENT ? COMPLEMENT : JAM1);
        const int top = at.baseline - host::DefaultFont()->tf_Baseline;
        for (int i = 0; i < 4; ++i) {
          const uint8_t *glyph = host::Glyph(static_cast<unsigned char>(text[i]));
          for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
              const bool ink = glyph[row] & (0x80 >> col);
              if (!ink && mode != JAM2) continue;
              SetAPen(&drawn.rp, ink ? 13 : 6);
              WritePixel(&drawn.rp, at.x + 8 * i + col, top + row);
            }
        }
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(ReadRGBPixel(&written.rp, x, y), ReadRGBPixel(&drawn.rp, x, y)) << x << "," << y;
            ASSERT_EQ(ReadPixel(&written.rp, x, y), ReadPixel(&drawn.rp, x, y)) << x << "," << y;
          }
      }
}

}  // namespace
