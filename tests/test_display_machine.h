// A headless machine for the display and palette tests: started per test, with
// the libraries that display setup reads, and torn down with every window and
// table the program code made, so that tests also pass one after another in one
// process.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect.h"
#include "intuition.h"
#include "test_machine.h"

// Starts a machine for one test, with the libraries display setup reads, and
// stops it at the end of the test, where the display code must have given back
// what it took.
class DisplayTest : public MachineTest {
 protected:
  void TearDown() override { Stop(); }
  bool Start(const std::string &screen, const std::vector<std::string> &extra = {},
             long failAllocAt = 0) {
    Stop();
    host::Options options;
    options.failAllocAt = failAllocAt;
    return StartMachine(screen, options, extra) && OpenDisplayLibraries();
  }
  void Stop() { StopMachine("the display code left memory allocated"); }
};

// The colour a pen shows, read back through a pixel of the information window.
inline uint32_t ShownColor(uint32_t pen) {
  RastPort *rp = InfoWindow->RPort;
  SetAPen(rp, pen);
  WritePixel(rp, InfoWindow->BorderLeft, InfoWindow->BorderTop);
  return host::WindowPixel(InfoWindow, InfoWindow->BorderLeft, InfoWindow->BorderTop);
}

// The colours of pens 0 .. count - 1 as the screen shows them now, read through a
// window of the test's own (before the program has opened any).
inline std::vector<uint32_t> ScreenColors(uint32_t count) {
  NewWindow probe{};
  probe.Width = 120;
  probe.Height = 80;
  probe.Flags = WFLG_DRAGBAR;
  probe.Type = PUBLICSCREEN;
  probe.MinWidth = 100;
  probe.MinHeight = 75;
  Window *w = OpenWindow(&probe);
  std::vector<uint32_t> colors;
  if (!w) {
    ADD_FAILURE() << "no window for reading colours";
    return colors;
  }
  for (uint32_t pen = 0; pen < count; ++pen) {
    SetAPen(w->RPort, pen);
    WritePixel(w->RPort, w->BorderLeft, w->BorderTop);
    colors.push_back(host::WindowPixel(w, w->BorderLeft, w->BorderTop));
  }
  CloseWindow(w);
  return colors;
}

inline uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red << 16 | green << 8 | blue;
}

// The 12-bit colour word 0x0RGB of a shown colour.
inline uint16_t Word12(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 12 & 0xF00) | (rgb >> 8 & 0xF0) | (rgb >> 4 & 0xF));
}
