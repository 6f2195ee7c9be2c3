// A headless machine with the two windows opened by hand and the program state
// of the default view, for driving FullSurface line by line.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"
#include "program_windows.h"
#include "test_machine.h"

#include "core/render.h"
#include "display/image.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "input/messages.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/start.h"
#include "shared/view.h"
#include "timing/timer.h"

// The between-line check of the tests: counts the calls, lets a test look at
// the state and decide to abandon.
inline std::function<bool()> &LineHook() {
  static std::function<bool()> hook;
  return hook;
}
inline int &LineChecks() {
  static int count = 0;
  return count;
}
inline bool TestLineCheck() {
  ++LineChecks();
  return LineHook() ? LineHook()() : false;
}

class RenderMachine : public testing::Test {
 protected:
  // depth 8: a 256-pen screen; 24: true colour. The drawing window's outer size
  // is width x height (with a size gadget: 345 x 272 gives 323 x 251 inside).
  void Start(int depth, int width = 345, int height = 272, bool withTimer = true) {
    host::Options options;
    ASSERT_TRUE(HeadlessOptions(ScreenText(800, 600, depth), {}, options));
    if (!withTimer) options.without.push_back("timer.device");
    ASSERT_TRUE(MachineStarts(options));
    started_ = true;
    OpenTimer();
    OpenWindows(width, height);
    SetColours(depth);
    DefaultView();
    LineChecks() = 0;
    LineHook() = nullptr;
    BetweenLineCheck = TestLineCheck;
  }

  void TearDown() override {
    if (!started_) return;
    CloseProgramWindows();
    CloseTimer();
    host::MachineStop();
  }

  void OpenWindows(int width, int height) {
    InfoWindow = OpenPlannedWindow({"info", 440, 300, IDCMP_CLOSEWINDOW,
                                    WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET, 0, 0, 0,
                                    360});
    ASSERT_NE(InfoWindow, nullptr);
    WBRast = InfoWindow->RPort;
    TFHeight = 8;

    ASSERT_NE(OpenProgramDrawingWindow(
                  {"drawing", static_cast<int16_t>(width), static_cast<int16_t>(height),
                   IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE | IDCMP_MENUPICK | IDCMP_MOUSEBUTTONS,
                   WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET |
                       WFLG_ACTIVATE,
                   800, 600, 50}),
              nullptr);
    NearEdge = 0;

    image_.assign(800 * 600, 0);
    WindowBuf = reinterpret_cast<uint8_t *>(image_.data());
  }

  // Pens through PlotIt on a palette screen, with the off-screen row raster;
  // on a true-colour screen a colour table of our own.
  void SetColours(int depth) {
    if (depth <= 8) {
      NumColors = 1u << depth;
      BPP = 1;
      MWBitMap = AllocBitMap(800, 600, depth, BMF_CLEAR | BMF_DISPLAYABLE,
                             IntWindow->WScreen->BitMap);
      ASSERT_NE(MWBitMap, nullptr);
      InitRastPort(&MainWRast);
      MainWRast.Layer = nullptr;
      MainWRast.BitMap = MWBitMap;
    } else {
      NumColors = 65536;
      BPP = depth == 24 ? 3 : 4;
      table_.resize(65536);
      for (uint32_t i = 0; i < table_.size(); ++i) table_[i] = (i * 0x9E3779B1u) & 0x00FFFFFF;
      ColorTable32 = table_.data();
    }
  }

  static void DefaultView() {
    StartState(800, WWidth, XC, YC);
    BeginImage();
    ClearMailbox();
  }

 public:
  // Helpers for the checks, also outside the fixture.
  // The pixel of the drawing area at column col, line row.
  static int AreaPen(int col, int row) {
    return host::WindowPen(IntWindow, IntWindow->BorderLeft + col, IntWindow->BorderTop + row);
  }
  static uint32_t AreaColour(int col, int row) {
    return host::WindowPixel(IntWindow, IntWindow->BorderLeft + col, IntWindow->BorderTop + row);
  }

  // Every pixel of a window, to tell what a call changed.
  static std::vector<uint32_t> Snapshot(Window *w) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < w->Height; ++y)
      for (int x = 0; x < w->Width; ++x) pixels.push_back(host::WindowPixel(w, x, y));
    return pixels;
  }

  // Fills the drawing area with one pen, so that what the driver leaves alone shows.
  static void FillArea(uint32_t pen) {
    RastPort *rp = IntWindow->RPort;
    SetAPen(rp, pen);
    RectFill(rp, IntWindow->BorderLeft, IntWindow->BorderTop,
             IntWindow->BorderLeft + WWidth - 1, IntWindow->BorderTop + WHeight - 1);
  }

  // The colour indices of one line of the current view, computed by the kernel
  // the power selects, into a buffer of our own.
  static std::vector<uint32_t> LineIndices(int row, LineKernel kernel) {
    std::vector<uint32_t> identity(65536), out(RightEdge);
    for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
    int32_t bpp = BPP;
    uint32_t *table = ColorTable32, *lp = LPixelBuf;
    BPP = 4;
    ColorTable32 = identity.data();
    LPixelBuf = out.data();
    kernel((row - YCenter) * DX);
    BPP = bpp;
    ColorTable32 = table;
    LPixelBuf = lp;
    return out;
  }

  // The pens PlotIt gives to a line's indices.
  static std::vector<int> PensOf(const std::vector<uint32_t> &indices) {
    std::vector<uint8_t> pens(indices.size());
    uint8_t *pb = PixelBuf;
    PixelBuf = pens.data();
    for (uint32_t i : indices) PlotIt(static_cast<uint16_t>(i));
    PixelBuf = pb;
    return std::vector<int>(pens.begin(), pens.end());
  }

 protected:
  std::vector<uint32_t> image_;
  std::vector<uint32_t> table_;
  bool started_ = false;
};
