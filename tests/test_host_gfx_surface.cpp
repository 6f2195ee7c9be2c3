// Surfaces as the screen and windows use them: resizing and copying rectangles.
#include <gtest/gtest.h>

#include <vector>

#include "surface.h"

namespace {

using host::PixelKind;
using host::Surface;

uint32_t Mark(PixelKind kind, int x, int y) {
  return kind == PixelKind::Pen ? static_cast<uint32_t>(x + 10 * y) : host::Quantize(kind, x * 0x100401u + y * 0x30201u);
}

void Paint(Surface &s) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) s.SetRaw(x, y, Mark(s.Kind(), x, y));
}

const PixelKind kKinds[] = {PixelKind::Pen, PixelKind::Rgb15, PixelKind::Rgb16, PixelKind::Rgb24, PixelKind::Rgb32};
int DepthOf(PixelKind k) { return k == PixelKind::Pen ? 8 : k == PixelKind::Rgb15 ? 15 : k == PixelKind::Rgb16 ? 16 : k == PixelKind::Rgb24 ? 24 : 32; }

TEST(HostGfxSurface, KindsAndTheirBytes) {
  struct Case { int depth; PixelKind kind; int bytes; };
  for (Case c : {Case{4, PixelKind::Pen, 1}, Case{8, PixelKind::Pen, 1}, Case{15, PixelKind::Rgb15, 2},
                 Case{16, PixelKind::Rgb16, 2}, Case{24, PixelKind::Rgb24, 3}, Case{32, PixelKind::Rgb32, 4}}) {
    EXPECT_EQ(host::KindForDepth(c.depth), c.kind) << c.depth;
    EXPECT_EQ(host::BytesPerPixel(c.kind), c.bytes) << c.depth;
  }
}

TEST(HostGfxSurface, ResizeKeepsTheTopLeftAndFillsTheRest) {
  for (PixelKind kind : kKinds) {
    Surface s(5, 4, kind, DepthOf(kind));
    Paint(s);
    const uint32_t fill = kind == PixelKind::Pen ? 7 : 0xFFFFFF;
    s.Resize(7, 3, fill);
    ASSERT_EQ(s.Width(), 7);
    ASSERT_EQ(s.Height(), 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(s.Raw(x, y), x < 5 ? Mark(kind, x, y) : fill) << x << "," << y;
  }
}

TEST(HostGfxSurface, CopiesClipToBothSurfacesAndMayOverlap) {
  for (PixelKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    Surface src(6, 5, kind, DepthOf(kind));
    Paint(src);
    Surface dst(4, 4, kind, DepthOf(kind));
    // From (-1, 2) of the source, 5 x 5, to (1, -1): only source x 0-2, y 3-4
    // land, at x 2-4 (cut at 3) and y 0-1.
    dst.CopyFrom(src, -1, 2, 5, 5, 1, -1);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool copied = x >= 2 && y <= 1;
        EXPECT_EQ(dst.Raw(x, y), copied ? Mark(kind, x - 2, y + 3) : 0u) << x << "," << y;
      }
    // Within one surface, down and to the right by one.
    src.CopyFrom(src, 0, 0, 4, 3, 1, 1);
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 4; ++x) EXPECT_EQ(src.Raw(x, y), Mark(kind, x - 1, y - 1)) << x << "," << y;
    EXPECT_EQ(src.Raw(5, 2), Mark(kind, 5, 2));
  }
  Surface pens(2, 2, PixelKind::Pen, 8), colours(2, 2, PixelKind::Rgb24, 24);
  colours.Fill(0x123456);
  pens.CopyFrom(colours, 0, 0, 2, 2, 0, 0);
  EXPECT_EQ(pens.Raw(1, 1), 0u) << "no copy between kinds";
}

// The row write packs several pixels at a time: every length, start and clip
// must leave exactly what pixel-by-pixel writes leave, top byte ignored.
TEST(HostGfxSurface, RowWritesStoreWhatPixelWritesStore) {
  std::vector<uint32_t> colours(12);
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xA5000000u | static_cast<uint32_t>(i * 0x1F3B57u + 0x0A0B0C);
  for (PixelKind kind : kKinds) {
    if (kind == PixelKind::Pen) continue;
    for (int x = -3; x <= 9; ++x)
      for (int n = 0; n <= static_cast<int>(colours.size()); ++n) {
        Surface rows(10, 2, kind, DepthOf(kind)), pixels(10, 2, kind, DepthOf(kind));
        rows.Fill(0x777777);
        pixels.Fill(0x777777);
        rows.SetRgbRow(x, 1, colours.data(), n);
        for (int i = 0; i < n; ++i) pixels.SetRgb(x + i, 1, colours[i]);
        for (int y = 0; y < 2; ++y)
          for (int c = 0; c < 10; ++c)
            ASSERT_EQ(rows.Raw(c, y), pixels.Raw(c, y))
                << "kind " << static_cast<int>(kind) << " x " << x << " n " << n << " at " << c << "," << y;
      }
  }
}

// Large surfaces keep their bytes apart from the small ones': they too start
// cleared and keep what they are given through a resize.
TEST(HostGfxSurface, LargeSurfacesStartClearAndResizeAlike) {
  for (PixelKind kind : kKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    Surface s(2100, 2000, kind, DepthOf(kind));  // 4 MB and more of every kind
    for (int y = 0; y < s.Height(); y += 7)
      for (int x = 0; x < s.Width(); x += 5) ASSERT_EQ(s.Raw(x, y), 0u) << x << "," << y;
    ASSERT_EQ(s.Raw(2099, 1999), 0u);
    s.SetRaw(2099, 1999, Mark(kind, 3, 4));
    s.Resize(2200, 2000, Mark(kind, 1, 1));
    EXPECT_EQ(s.Raw(2099, 1999), Mark(kind, 3, 4));
    EXPECT_EQ(s.Raw(2100, 1999), Mark(kind, 1, 1));
    EXPECT_EQ(s.Raw(0, 0), 0u);
  }
}

TEST(HostGfxSurface, PensKeepOnlyTheSurfacesPlanes) {
  Surface s(2, 1, PixelKind::Pen, 4);
  s.SetPen(0, 0, 0xF3);
  EXPECT_EQ(s.Pen(0, 0), 0x3);
  s.Fill(0x1C);
  EXPECT_EQ(s.Pen(1, 0), 0xC);
  s.SetPen(2, 0, 1);  // outside: ignored
  EXPECT_EQ(s.Pen(2, 0), 0);
}

}  // namespace
