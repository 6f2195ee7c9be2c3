// The program's windows opened by hand, for the tests and benchmarks that drive a
// subsystem without the program's start-up: one description of a window, and the
// drawing window taken over as ScreenSet takes it (its rastport, its port and the
// drawing area by the program's own rule).
#pragma once
#include <cstdint>
#include <vector>

#include "inspect.h"
#include "intuition.h"
#include "machine.h"

#include "display/windows.h"
#include "fractal/pixels.h"

struct WindowPlan {
  const char *title;
  int16_t width, height;
  uint32_t idcmp, flags;
  uint16_t maxWidth, maxHeight;
  int16_t minHeight = 75;
  int16_t left = 0, top = 0;
};

inline Window *OpenPlannedWindow(const WindowPlan &plan) {
  NewWindow n{};
  n.LeftEdge = plan.left;
  n.TopEdge = plan.top;
  n.Width = plan.width;
  n.Height = plan.height;
  n.IDCMPFlags = plan.idcmp;
  n.Flags = plan.flags;
  n.Title = plan.title;
  n.Type = PUBLICSCREEN;
  n.MinWidth = 100;
  n.MinHeight = plan.minHeight;
  n.MaxWidth = plan.maxWidth;
  n.MaxHeight = plan.maxHeight;
  return OpenWindow(&n);
}

// IntWindow, CWRast, IntPort and the drawing area; null when the window did not open.
inline Window *OpenProgramDrawingWindow(const WindowPlan &plan) {
  IntWindow = OpenPlannedWindow(plan);
  if (!IntWindow) return nullptr;
  CWRast = IntWindow->RPort;
  IntPort = IntWindow->UserPort;
  TakeDrawingArea();
  return IntWindow;
}

// Frees the line raster and closes both windows, as the program's shutdown does.
inline void CloseProgramWindows() {
  if (MWBitMap) FreeBitMap(MWBitMap);
  MWBitMap = nullptr;
  MainWRast.BitMap = nullptr;
  CloseWindow(IntWindow);
  CloseWindow(InfoWindow);
}

// What the screen shows, position by position: inside the drawing window (its
// outer corner at left, top) its pens on a palette screen, where two pens may
// share a colour; elsewhere the composed picture, which includes what was drawn
// through the screen's own rastport.
inline std::vector<uint32_t> ShownScreen(int width, int height, int depth, int left, int top) {
  std::vector<uint32_t> all(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      int wx = x - left, wy = y - top;
      bool inWindow = wx >= 0 && wy >= 0 && wx < IntWindow->Width && wy < IntWindow->Height;
      all[y * width + x] = depth <= 8 && inWindow ? host::WindowPen(IntWindow, wx, wy)
                                                  : host::ScreenPixel(x, y);
    }
  return all;
}
