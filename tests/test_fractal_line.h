// Runs one kernel line on plain buffers, without a machine: the true-colour path
// through an identity colour table (so each output word is the colour index),
// or the palette path through PlotIt.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/render.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/view.h"

struct KernelLine {
  std::vector<uint32_t> identity = std::vector<uint32_t>(65536);

  KernelLine() {
    for (uint32_t i = 0; i < identity.size(); ++i) identity[i] = i;
    StartState(800, 0, 0, 0);
    Limit = 65536;
  }

  // Column k shows re0 + k * step (step a power of two keeps the running sum
  // exact); every column of the line has the imaginary part im.
  void Columns(double re0, double step, int32_t width) {
    SetView(-re0 * (1 / step), YCenter, 1 / step);
    RightEdge = width;
  }

  // The colour indices of one line, through the true-colour output.
  std::vector<uint32_t> Indices(LineKernel kernel, double im) {
    std::vector<uint32_t> out(RightEdge > 0 ? RightEdge + 1 : 1, 0xDEADBEEF);
    BPP = 4;
    ColorTable32 = identity.data();
    LPixelBuf = out.data();
    kernel(im);
    out.resize(LPixelBuf - out.data());
    return out;
  }

  // The single index of c = re + im i.
  uint32_t Index(LineKernel kernel, double re, double im) {
    Columns(re, 1, 1);
    return Indices(kernel, im).at(0);
  }
};

// Power, PowerF and PowerN together, as the driver sets them at an image start.
inline void UsePower(int16_t power, double fraction) {
  SetPower(power);
  SetFraction(fraction);
  PowerN = power + fraction;
}
