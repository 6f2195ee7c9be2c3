// The render driver on a headless machine: which rows reach the window and
// when, the abandon rules, the time line, the progress line and the row
// output without the off-screen raster.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "dos.h"
#include "inspect.h"
#include "test_render_machine.h"

#include "display/image.h"
#include "fractal/dispatch.h"
#include "fractal/stream.h"

namespace {

using RenderDriver = RenderMachine;

constexpr int Marker = 7;

// Checks every pixel of the drawing area's rows [from, to) against the pens
// the view gives them, with kernelFor choosing the kernel of a row.
void ExpectRows(int from, int to, const std::function<LineKernel(int)> &kernelFor) {
  for (int row = from; row < to; ++row) {
    std::vector<int> pens = RenderMachine::PensOf(RenderMachine::LineIndices(row, kernelFor(row)));
    for (int col = 0; col < WWidth; ++col)
      ASSERT_EQ(RenderMachine::AreaPen(col, row), pens[col]) << "column " << col << ", row " << row;
  }
}

void ExpectRowsUntouched(int from, int to) {
  for (int row = from; row < to; ++row)
    for (int col = 0; col < WWidth; ++col)
      ASSERT_EQ(RenderMachine::AreaPen(col, row), Marker) << "column " << col << ", row " << row;
}

TEST_F(RenderDriver, CompleteImageWritesEachRowAfterItsCheck) {
  Start(8, 120, 90);
  FillArea(Marker);
  std::vector<int> lines;
  LineHook() = [&] {
    lines.push_back(ytemp);
    // The row just computed is written only after this check.
    for (int col = 0; col < WWidth; ++col) EXPECT_EQ(AreaPen(col, ytemp), Marker);
    return false;
  };
  MenVal = 0xF801;
  IMClass = 2;
  std::vector<uint32_t> outside = Snapshot(IntWindow);
  FullSurface();
  ASSERT_EQ(LineChecks(), FarEdge) << "one kernel line and one check per row";
  for (int i = 0; i < FarEdge; ++i) EXPECT_EQ(lines[i], i);
  EXPECT_EQ(ytemp, FarEdge);
  ExpectRows(0, FarEdge, [](int) { return UseLibP2; });
  // Nothing outside the area changed: no row below the last one at bt + FarEdge - 1.
  std::vector<uint32_t> after = Snapshot(IntWindow);
  for (int y = 0; y < IntWindow->Height; ++y) {
    for (int x = 0; x < IntWindow->Width; ++x) {
      bool inArea = x >= BLeft && x < BLeft + WWidth && y >= BTop && y < BTop + FarEdge;
      if (!inArea) {
        ASSERT_EQ(after[y * IntWindow->Width + x], outside[y * IntWindow->Width + x]);
      }
    }
  }
  EXPECT_EQ(MenVal, 0);
  EXPECT_EQ(IMClass, 0u);
  EXPECT_EQ(PixelBuf, WindowBuf);
}

// Redraw and Quit between two lines: the image ends there, the line just
// computed is not written, and the time, the time line and MenVal stay.
TEST_F(RenderDriver, AbandonedImageStopsAtItsCheck) {
  for (uint16_t command : {uint16_t(0xF820), uint16_t(0xF8C0)}) {
    SCOPED_TRACE(command);
    if (!started_) Start(8, 120, 90);
    FillArea(Marker);
    ElTime = 42.5;
    LineChecks() = 0;
    int32_t ahead = 0;
    LineHook() = [command, &ahead] {
      if (ytemp < 5) return false;
      ahead = StreamLinesAhead();
      MenVal = command;
      return true;
    };
    std::vector<uint32_t> info = Snapshot(InfoWindow);
    FullSurface();
    // The rows computed ahead are dropped with the image, not left to the
    // workers until the next one (or the program's end) waits for them.
    EXPECT_GT(ahead, 0);
    EXPECT_EQ(StreamLinesAhead(), 0);
    EXPECT_EQ(LineChecks(), 6);
    EXPECT_EQ(ytemp, 5);
    EXPECT_EQ(MenVal, command);
    EXPECT_EQ(ElTime, 42.5);
    EXPECT_EQ(Snapshot(InfoWindow), info) << "no time line, no progress line";
    ExpectRows(0, 5, [](int) { return UseLibP2; });
    ExpectRowsUntouched(5, FarEdge);
  }
}

// The kernel is chosen per line from the current power, while PowerN keeps the
// value of the image start.
TEST_F(RenderDriver, PowerChangeTakesEffectFromTheNextLine) {
  Start(8, 100, 60);
  LineHook() = [] {
    EXPECT_EQ(PowerN, 2.0);
    if (ytemp == 3) PowerF = 0.5;
    return false;
  };
  FullSurface();
  ASSERT_EQ(LineChecks(), FarEdge);
  PowerN = 2;  // as the image had it
  ExpectRows(0, 4, [](int) { return UseLibP2; });
  ExpectRows(4, FarEdge, [](int) { return FncFnd; });
}

TEST_F(RenderDriver, ProgressLineEvery64LinesAboveCount256) {
  for (int32_t count : {256, 512}) {
    SCOPED_TRACE(count);
    if (!started_) Start(8, 40, 221);
    ASSERT_EQ(FarEdge, 200);
    MaxCnt = count;
    SetRast(WBRast, 0);
    auto region = [] {
      std::vector<uint32_t> pixels;
      for (int y = 19 * TFHeight - 10; y < 19 * TFHeight + 4; ++y)
        for (int x = 150; x < InfoWindow->Width; ++x)
          pixels.push_back(host::WindowPixel(InfoWindow, x, y));
      return pixels;
    };
    std::vector<uint32_t> last = region();
    std::vector<int> shown;
    LineHook() = [&] {
      std::vector<uint32_t> now = region();
      if (now != last) shown.push_back(ytemp);
      last = now;
      return false;
    };
    FullSurface();
    if (region() != last) shown.push_back(ytemp);
    if (count <= 256) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    EXPECT_EQ(shown, (std::vector<int>{64, 128, 192}));
    // What stays is the text of line 192: drawing it again changes nothing.
    std::vector<uint32_t> final = region();
    ytemp = 192;
    DisCnt();
    EXPECT_EQ(region(), final);
    ytemp = 128;
    DisCnt();
    EXPECT_NE(region(), final);
  }
}

// The image's time runs from its start to its last line: here the check waits
// 5 ticks of the fast clock. The time line shows it.
TEST_F(RenderDriver, TimeOfTheCompleteImage) {
  Start(8, 100, 60);
  LineHook() = [] {
    if (ytemp == 10) Delay(5);
    return false;
  };
  std::vector<uint32_t> before = Snapshot(InfoWindow);
  FullSurface();
  EXPECT_DOUBLE_EQ(ElTime, 0.1);
  std::vector<uint32_t> after = Snapshot(InfoWindow);
  EXPECT_NE(after, before);
  char text[256];
  std::snprintf(text, sizeof text, "Time to generate last complete image was %e seconds.", ElTime);
  EXPECT_STREQ(MyStringBuf, text);
  SetAPen(WBRast, 1);
  Move(WBRast, 20, InfoWindow->Height - 20);
  Text(WBRast, text, static_cast<uint32_t>(std::strlen(text)));
  EXPECT_EQ(Snapshot(InfoWindow), after) << "the time line is that text at (20, height - 20)";
}

// Without a timer nothing reads the time: every time shows 0.
TEST_F(RenderDriver, WithoutTimerTheTimeIsZero) {
  Start(8, 100, 60, false);
  ASSERT_EQ(TimerBase, nullptr);
  EXPECT_EQ(FindPort("MyTimer"), nullptr);
  LineHook() = [] {
    if (ytemp == 10) Delay(5);
    return false;
  };
  FullSurface();
  EXPECT_EQ(ElTime, 0);
  EXPECT_EQ(CurTime.Seconds, 0u);
  EXPECT_EQ(CurTime.Microseconds, 0u);
}

// Without the off-screen bitmap every row still arrives, pixel by pixel, and
// the window's rastport keeps the pen and draw mode it had.
TEST_F(RenderDriver, RowsWithoutTheOffScreenBitmap) {
  Start(8, 120, 90);
  MainWRast.BitMap = nullptr;
  FillArea(Marker);
  RastPort *rp = IntWindow->RPort;
  SetAPen(rp, 3);
  SetDrMd(rp, COMPLEMENT);
  FullSurface();
  EXPECT_EQ(rp->FgPen, 3);
  EXPECT_EQ(rp->DrawMode, COMPLEMENT);
  ExpectRows(0, FarEdge, [](int) { return UseLibP2; });
}

// True colour: nothing reaches the window until the last line; then the whole
// image at once, each pixel the colour table's entry.
TEST_F(RenderDriver, TrueColourImageArrivesWhole) {
  Start(24, 120, 90);
  std::vector<uint32_t> before = Snapshot(IntWindow);
  bool abandon = true;
  LineHook() = [&] {
    EXPECT_EQ(LPixelBuf, reinterpret_cast<uint32_t *>(WindowBuf) + (ytemp + 1) * RightEdge);
    if (abandon && ytemp == 20) {
      MenVal = 0xF820;
      return true;
    }
    return false;
  };
  FullSurface();
  EXPECT_EQ(Snapshot(IntWindow), before) << "an abandoned image never reaches the window";
  abandon = false;
  LineHook() = [&] {
    EXPECT_EQ(Snapshot(IntWindow), before);
    return false;
  };
  FullSurface();
  EXPECT_EQ(LPixelBuf, reinterpret_cast<uint32_t *>(WindowBuf));
  for (int row = 0; row < FarEdge; ++row) {
    std::vector<uint32_t> indices = LineIndices(row, UseLibP2);
    for (int col = 0; col < WWidth; ++col)
      ASSERT_EQ(AreaColour(col, row), ColorTable32[indices[col]]) << col << ", " << row;
  }
}

}  // namespace
