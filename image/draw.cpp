// The images for callers: the view made the program's, every row computed by
// the render driver's kernels and handed on as the screen shows it.
#include <chrono>
#include <cmath>
#include <vector>

#include "core/render.h"
#include "deep/view.h"
#include "display/windows.h"
#include "fractal/columns.h"
#include "fractal/pixels.h"
#include "fractal/stream.h"
#include "image/image.h"
#include "image/light.h"
#include "image/screen.h"
#include "image/smooth.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/view.h"

namespace {

using Clock = std::chrono::steady_clock;

double ComputeSeconds = 0;
// Of the image's time, what its rows' sink took: the caller's packing and
// writing, which is not computing the image.
double SinkSeconds = 0;

bool Hand(const ImageSink &sink, const ImageRow &row) {
  const Clock::time_point start = Clock::now();
  const bool taken = sink(row);
  SinkSeconds += std::chrono::duration<double>(Clock::now() - start).count();
  return taken;
}

// The image's own rows: the pixels as the kernels leave them, and as colours.
struct Rows {
  int width = 0;  // of the computed rows
  bool smooth = false;
  std::vector<uint8_t> pens;
  std::vector<uint32_t> words;
  std::vector<uint8_t> rgb;
  uint8_t penRgb[256][3] = {};
};

void PenColours(Rows &rows) {
  for (int pen = 0; pen < 256; pen++) {
    const uint16_t word = PenWord(pen);
    rows.penRgb[pen][0] = static_cast<uint8_t>(((word >> 8) & 0xF) * 17);
    rows.penRgb[pen][1] = static_cast<uint8_t>(((word >> 4) & 0xF) * 17);
    rows.penRgb[pen][2] = static_cast<uint8_t>((word & 0xF) * 17);
  }
}

// Row ytemp into rgb (and rows.pens on palette screens, but smoothly coloured).
void ComputeRow(Rows &rows, uint8_t *rgb) {
  const bool pens = NumColors <= 256 && !rows.smooth;
  PixelsInto(rows.pens.data(), rows.words.data());
  ComputeLine();
  if (rows.smooth) SmoothRow(rows.words.data(), LineY(ytemp));
  uint8_t *out = rgb;
  if (pens) {
    for (int x = 0; x < rows.width; x++, out += 3) {
      const uint8_t *rgb = rows.penRgb[rows.pens[x]];
      out[0] = rgb[0];
      out[1] = rgb[1];
      out[2] = rgb[2];
    }
    return;
  }
  HeldColours(rows.words.data(), rows.width);
  for (int x = 0; x < rows.width; x++, out += 3) {
    const uint32_t word = rows.words[x];
    out[0] = static_cast<uint8_t>(word >> 16);
    out[1] = static_cast<uint8_t>(word >> 8);
    out[2] = static_cast<uint8_t>(word);
  }
}

// A point's pixel when an image is made n times larger about its centre pixel,
// as a window n times the size frames the view; the unscaled case a whole-pixel
// shift.
double Larger(double origin, int size, int n) {
  const double from = size >> 1, to = (size * n) >> 1;
  return n == 1 ? origin + (to - from) : (origin - from) * n + to;
}

bool Refuse(const std::string &why, std::string &error) {
  error = why;
  return false;
}

// The program's state for the view: what Load Parm and the drawing area give.
bool TakeView(const ImageView &view, const ImageSettings &settings, std::string &error) {
  const int n = settings.supersample;
  if (settings.width < 1 || settings.height < 1 || n < 1 || n > 16)
    return Refuse("an image has a size of at least 1 x 1 and is supersampled 1 to 16 times", error);
  const double x = Larger(view.xCenter, settings.width, n);
  const double y = Larger(view.yCenter, settings.height, n);
  const double factor = view.factor * n;
  if (!UsableView(x, y, factor) || !UsableView(view.xCenter, view.yCenter, view.factor))
    return Refuse("the view can't be drawn at this size: it is past the range of numbers", error);
  if (view.count < MaxCntMin || view.count > MaxCntBound || view.power < PowerLow ||
      view.power > PowerHigh || !(view.powerF >= 0 && view.powerF < 1))
    return Refuse("the count or the power is out of range", error);
  SetView(x, y, factor);
  // The image's own centre pixel: where doubles stop holding its picture is
  // judged there (shared/precision.h), and the deep path's view lies about it.
  SetCentrePixel((settings.width * n) >> 1, (settings.height * n) >> 1);
  // The image shows the view given, whatever an earlier one kept for its doubles.
  const DeepCentre &deep = view.deep;
  if (!deep.Held())
    DeepViewDrop({XCenter, YCenter, Factor});
  else if (!DeepViewKeepCentre(deep.re, deep.im, deep.mag, n, HWidth, HHeight,
                               {XCenter, YCenter, Factor}))
    return Refuse("the view held deep is not one: its centre or magnification", error);
  SetCount(view.count);
  SetPower(view.power);
  SetFraction(view.powerF);
  TakeImageArea(settings.width * n, settings.height * n);
  return true;
}

bool DrawPlain(const ImageSettings &settings, Rows &rows, const ImageSink &sink) {
  const bool pens = NumColors <= 256 && !rows.smooth;
  for (int32_t y = 0; y < settings.height; y++) {
    SetRow(y);
    uint8_t *place = settings.rgbInto ? settings.rgbInto(y) : nullptr;
    uint8_t *rgb = place ? place : rows.rgb.data();
    ComputeRow(rows, rgb);
    if (!Hand(sink, {y, rgb, pens ? rows.pens.data() : nullptr})) return false;
  }
  return true;
}

bool DrawSupersampled(const ImageSettings &settings, Rows &rows, const ImageSink &sink) {
  const int n = settings.supersample;
  LightMeans means = MakeMeans(settings.width, n);
  for (int y = 0; y < settings.height; y++) {
    ClearMeans(means);
    for (int dy = 0; dy < n; dy++) {
      SetRow(y * n + dy);
      ComputeRow(rows, rows.rgb.data());
      AddLight(means, rows.rgb.data());
    }
    if (!Hand(sink, {y, MeanRow(means), nullptr})) return false;
  }
  return true;
}

}  // namespace

bool DrawImage(const ImageView &view, const ImageSettings &settings, const ImageSink &sink,
               std::string &error) {
  error.clear();
  ComputeSeconds = 0;
  if (!UseScreen(view.depth, view.palette, error) || !TakeView(view, settings, error))
    return false;
  Rows rows;
  rows.width = RightEdge;
  rows.pens.resize(rows.width);
  rows.words.resize(rows.width);
  rows.rgb.resize(3 * static_cast<size_t>(rows.width));
  PenColours(rows);
  BeginImageSeenAt(view.factor);
  // Columns within an eighth of a pixel of the view, at any width: the window's
  // own images keep the running sum.
  UseColumnRule(ColumnRule::WithinEighth);
  rows.smooth = settings.colouring == Colouring::Smooth;
  if (rows.smooth) {
    ShowIndices(true);
    BeginSmooth(rows.width);
  }
  SinkSeconds = 0;
  const Clock::time_point start = Clock::now();
  const bool drawn = settings.supersample == 1 ? DrawPlain(settings, rows, sink)
                                               : DrawSupersampled(settings, rows, sink);
  ComputeSeconds = std::chrono::duration<double>(Clock::now() - start).count() - SinkSeconds;
  if (rows.smooth) EndSmooth();
  ShowIndices(false);
  UseColumnRule(ColumnRule::RunningSum);
  // The workers sleep between images; a row computed ahead is of no use now.
  CloseStream();
  return drawn;
}

double LastImageSeconds() { return ComputeSeconds; }

bool PrepareImage(const ImageView &view, std::string &error) {
  return UseScreen(view.depth, view.palette, error);
}

int ImageScreenDepth() { return WBScreen ? WBScreen->BitMap->Depth : 0; }

void EndImages() { LeaveScreen(); }
