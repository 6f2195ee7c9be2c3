// The images the program makes for callers: every row once, top first, each the
// scalar reference's row of the view (its framing, its escape bound) in the
// screen's colours, pens and all; a sink that says no stops the image; a view
// the doubles cannot draw is refused; the machine leaves no memory behind.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "machine.h"

#include "display/windows.h"
#include "fractal/columns.h"
#include "fractal/kernels.h"
#include "fractal/pixels.h"
#include "fractal/polar.h"
#include "image/image.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"
#include "shared/screen.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The machine a caller runs the images on: headless, a screen of depth.
void StartMachine(int depth) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = 640;
  options.screenHeight = 480;
  options.screenDepth = depth;
  options.endSignals = false;
  std::string error;
  ASSERT_TRUE(host::MachineStart(options, error)) << error;
}

// The images give back all they took.
void StopMachine() {
  EndImages();
  EXPECT_EQ(host::MachineStop(), 0);
}

ImageSettings Sized(int width, int height, int supersample) {
  ImageSettings settings;
  settings.width = width;
  settings.height = height;
  settings.supersample = supersample;
  return settings;
}

struct Drawn {
  std::vector<int> rows;
  std::vector<Bytes> rgb, pens;
};

Drawn Draw(const ImageView &view, const ImageSettings &settings) {
  Drawn drawn;
  std::string error;
  EXPECT_TRUE(DrawImage(view, settings,
                        [&](const ImageRow &row) {
                          drawn.rows.push_back(row.y);
                          drawn.rgb.emplace_back(row.rgb, row.rgb + 3 * settings.width);
                          if (row.pens) drawn.pens.emplace_back(row.pens, row.pens + settings.width);
                          return true;
                        },
                        error))
      << error;
  return drawn;
}

// On a 16-bit screen a colour keeps the top 5, 6 and 5 bits of its components.
Bytes HeldTo565(Bytes rgb) {
  for (size_t i = 0; i < rgb.size(); i++) rgb[i] = static_cast<uint8_t>(rgb[i] >> (i % 3 == 1 ? 2 : 3));
  return rgb;
}

// The colour indices of row y of the image the program state now describes, by
// the scalar reference of the power.
std::vector<uint32_t> ReferenceIndices(int y) {
  std::vector<uint32_t> identity(65536), index(RightEdge);
  std::iota(identity.begin(), identity.end(), 0u);
  const int32_t bpp = BPP;
  uint32_t *table = ColorTable32;
  BPP = 4;
  ColorTable32 = identity.data();
  LPixelBuf = index.data();
  if (PowerF != 0) {
    FncFndScalar(LineY(y));
  } else if (Power == 5) {
    ScalarLineP5(LineY(y));
  } else {
    ScalarLineP2(LineY(y));
  }
  BPP = bpp;
  ColorTable32 = table;
  return index;
}

// The colour of index i in the screen's colours, and its pen on palette screens.
uint32_t ColourOf(uint32_t i, uint8_t &pen) {
  if (NumColors > 256) return ColorTable32[i];
  PixelBuf = &pen;
  PlotIt(static_cast<uint16_t>(i));
  const uint16_t word = PenWord(pen);
  return ((word >> 8) & 0xF) * 17 << 16 | ((word >> 4) & 0xF) * 17 << 8 | (word & 0xF) * 17;
}

// Row y of the image the program state now describes, by the scalar reference
// of the power, in the screen's colours: what the window would show.
Bytes ReferenceRow(int y, Bytes &pens) {
  Bytes rgb;
  pens.clear();
  for (uint32_t i : ReferenceIndices(y)) {
    uint8_t pen = 0;
    const uint32_t colour = ColourOf(i, pen);
    pens.push_back(pen);
    rgb.insert(rgb.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                           static_cast<uint8_t>(colour)});
  }
  return rgb;
}

TEST(ImageDraw, RowsAreTheReferenceKernelsRowsOfTheView) {
  struct Case {
    int depth;
    int16_t power;
    double fraction;
    int palette;
  } cases[] = {{24, 2, 0, 0}, {24, 5, 0, 2}, {24, 2, 0.5, 0}, {8, 2, 0, 0}, {8, 5, 0, 0},
               {8, 2, 0.5, 0}, {16, 2, 0, 1}, {5, 2, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", power " << c.power << " + "
                                    << c.fraction);
    ImageView view;
    view.xCenter = 130.5;  // on the boundary left of the main cardioid
    view.yCenter = 40;
    view.factor = 100;
    view.count = 64;
    view.power = c.power;
    view.powerF = c.fraction;
    view.palette = c.palette;
    view.depth = c.depth;
    StartMachine(c.depth);
    const Drawn drawn = Draw(view, Sized(97, 61, 1));
    ASSERT_EQ(drawn.rows.size(), 61u);
    EXPECT_EQ(Limit, 200.0 * 200.0);
    for (int y = 0; y < 61; y++) {
      ASSERT_EQ(drawn.rows[y], y);
      Bytes pens;
      const Bytes want = ReferenceRow(y, pens);
      if (c.depth == 16) {
        ASSERT_EQ(HeldTo565(drawn.rgb[y]), HeldTo565(want)) << "row " << y;
      } else {
        ASSERT_EQ(drawn.rgb[y], want) << "row " << y;
      }
      if (c.depth <= 8) {
        ASSERT_EQ(drawn.pens[y], pens) << "row " << y;
      }
    }
    EXPECT_EQ(drawn.pens.empty(), c.depth > 8);
    StopMachine();
  }
}

// An image for a caller takes its columns by the rule of such images (each
// column within an eighth of a pixel of its place, fractal/columns.h), and the
// window's own images get the running sum back after it.
TEST(ImageDraw, ImagesForCallersTakeTheirColumnsRule) {
  StartMachine(24);
  ImageView view;
  std::vector<ColumnRule> seen;
  std::string error;
  EXPECT_TRUE(DrawImage(view, Sized(30, 3, 1),
                        [&](const ImageRow &) {
                          seen.push_back(CurrentColumnRule());
                          return true;
                        },
                        error));
  EXPECT_EQ(seen, std::vector<ColumnRule>(3, ColumnRule::WithinEighth));
  EXPECT_EQ(CurrentColumnRule(), ColumnRule::RunningSum);
  StopMachine();
}

// Supersampled, the kernels run on the view that many times larger, with the
// escape bound of the view itself.
TEST(ImageDraw, SupersamplingKeepsTheViewsEscapeBound) {
  ImageView view;
  view.xCenter = 60;
  view.yCenter = 50;
  view.factor = 40;
  StartMachine(24);
  const Drawn drawn = Draw(view, Sized(120, 100, 3));
  EXPECT_EQ(drawn.rows.size(), 100u);
  EXPECT_TRUE(drawn.pens.empty());
  EXPECT_EQ(Factor, 120);
  EXPECT_EQ(Limit, 80.0 * 80.0);
  EXPECT_EQ(RightEdge, 360);
  EXPECT_EQ(XCenter, 180);
  StopMachine();
}

// Smoothly coloured, every escaped pixel lies between its count's colour and the
// next count's, the set keeps its own, and most pixels take a colour between.
TEST(ImageDraw, SmoothColoursLieBetweenTheirCountsColours) {
  for (int depth : {24, 8}) {
    SCOPED_TRACE(testing::Message() << "depth " << depth);
    StartMachine(depth);
    ImageView view;
    view.xCenter = 300;  // the whole set and far around it
    view.yCenter = 100;
    view.factor = 60;
    view.count = 40;
    view.depth = depth;
    ImageSettings settings = Sized(400, 200, 1);
    settings.colouring = Colouring::Smooth;
    const Drawn smooth = Draw(view, settings);
    ASSERT_EQ(smooth.rows.size(), 200u);
    EXPECT_TRUE(smooth.pens.empty());
    int between = 0, inside = 0;
    uint8_t pen;
    for (int y = 0; y < 200; y++) {
      const std::vector<uint32_t> index = ReferenceIndices(y);
      for (int x = 0; x < 400; x++) {
        const uint32_t i = index[x];
        const uint32_t low = ColourOf(i, pen);
        const uint32_t high = i == NeverEscaped || i + 1 >= 40 ? low : ColourOf(i + 1, pen);
        const uint8_t *s = &smooth.rgb[y][3 * x];
        for (int c = 0; c < 3; c++) {
          const int a = (low >> (16 - 8 * c)) & 0xFF, b = (high >> (16 - 8 * c)) & 0xFF;
          ASSERT_GE(s[c] + 1, std::min(a, b)) << x << ", " << y << " index " << i;
          ASSERT_LE(s[c], std::max(a, b) + 1) << x << ", " << y << " index " << i;
        }
        const bool own = s[0] == (low >> 16 & 0xFF) && s[1] == (low >> 8 & 0xFF) && s[2] == (low & 0xFF);
        if (i == NeverEscaped) {
          EXPECT_TRUE(own) << x << ", " << y;
          inside++;
        } else {
          between += !own;
        }
      }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(between, 20000) << "few pixels took colours between the counts'";
    StopMachine();
  }
}

TEST(ImageDraw, ASinkThatSaysNoStopsTheImage) {
  ImageView view;
  int rows = 0;
  std::string error = "stale";
  StartMachine(24);
  EXPECT_FALSE(DrawImage(view, Sized(50, 40, 1), [&](const ImageRow &) { return ++rows < 7; }, error));
  EXPECT_EQ(rows, 7);
  EXPECT_EQ(error, "");
  StopMachine();
}

TEST(ImageDraw, WhatCannotBeDrawnIsRefused) {
  struct Case {
    ImageView view;
    ImageSettings settings;
    const char *says;
  } cases[] = {
      {{0, 0, 1e308}, Sized(10, 10, 2), "past the range of numbers"},
      {{0, 0, 0}, Sized(10, 10, 1), "past the range of numbers"},
      {{0, 0, 128, 7}, Sized(10, 10, 1), "count or the power"},
      {{0, 0, 128, 32, 100}, Sized(10, 10, 1), "count or the power"},
      {{0, 0, 128, 32, 2, 1.0}, Sized(10, 10, 1), "count or the power"},
      {{}, Sized(0, 10, 1), "at least 1 x 1"},
      {{}, Sized(10, 10, 17), "supersampled 1 to 16"},
      {{0, 0, 128, 32, 2, 0, 0, 8}, Sized(10, 10, 1), "the screen has depth 24, the view 8"},
  };
  StartMachine(24);
  for (const Case &c : cases) {
    std::string error;
    bool called = false;
    EXPECT_FALSE(DrawImage(c.view, c.settings, [&](const ImageRow &) { return called = true; },
                           error))
        << c.says;
    EXPECT_FALSE(called) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.says << ": " << error;
  }
  StopMachine();
}

}  // namespace
