#include "batch/frame.h"

#include <bit>
#include <cmath>

#include "shared/view.h"

namespace {

double GetDouble(const uint8_t *p) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; i++) bits = bits << 8 | p[i];
  return std::bit_cast<double>(bits);
}

int32_t GetLong(const uint8_t *p) {
  return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 |
                              p[3]);
}

void PutBits(uint8_t *p, uint64_t bits, int bytes) {
  for (int i = bytes - 1; i >= 0; i--, bits >>= 8) p[i] = static_cast<uint8_t>(bits);
}

void PutDouble(uint8_t *p, double value) { PutBits(p, std::bit_cast<uint64_t>(value), 8); }

int SavedWidth(double half, int width) {
  const int even = static_cast<int>(2 * half);
  if (width % (even + 1) != 0 && even > 0 && width % even == 0) return even;
  return even + 1;
}

// A point's pixel after scaling by s about the centre pixels; the unscaled case
// is a whole-pixel shift, exact whenever the result is.
double Scaled(double origin, double from, double to, double s) {
  if (s == 1.0) return origin + (to - from);
  return (origin - from) * s + to;
}

}  // namespace

bool FrameFromPrm(const uint8_t bytes[48], Frame &frame, std::string &error) {
  frame = Frame{};
  frame.xCenter = GetDouble(bytes);
  frame.yCenter = GetDouble(bytes + 8);
  frame.centreX = GetDouble(bytes + 16);
  frame.centreY = GetDouble(bytes + 24);
  frame.factor = GetDouble(bytes + 32);
  frame.count = GetLong(bytes + 40);
  frame.power = static_cast<int16_t>(GetLong(bytes + 44) & 0xFFFF);
  // The window the view was saved from was at least 1 x 1 and at most the largest
  // screen: its centre pixel is a whole number in that range.
  auto centreOk = [](double c) { return c >= 0 && c <= 16384 && c == std::floor(c); };
  if (!UsableView(frame.xCenter, frame.yCenter, frame.factor) || !centreOk(frame.centreX) ||
      !centreOk(frame.centreY)) {
    error = "it holds no usable view";
    return false;
  }
  if (frame.count < 8 || frame.count > 65535 || frame.power < 1 || frame.power > 99) {
    error = "its count (" + std::to_string(frame.count) + ") or power (" +
            std::to_string(frame.power) + ") is out of range";
    return false;
  }
  return true;
}

void PrmFromFrame(const Frame &frame, uint8_t bytes[48]) {
  PutDouble(bytes, frame.xCenter);
  PutDouble(bytes + 8, frame.yCenter);
  PutDouble(bytes + 16, frame.centreX);
  PutDouble(bytes + 24, frame.centreY);
  PutDouble(bytes + 32, frame.factor);
  PutBits(bytes + 40, static_cast<uint32_t>(frame.count), 4);
  PutBits(bytes + 44, static_cast<uint32_t>(static_cast<int32_t>(frame.power)), 4);
}

Frame FitFrame(const Frame &source, int width, int height) {
  const int from = source.width ? source.width : SavedWidth(source.centreX, width);
  const double s = static_cast<double>(width) / from;
  Frame fitted = source;
  fitted.width = width;
  fitted.height = height;
  fitted.centreX = width >> 1;
  fitted.centreY = height >> 1;
  fitted.factor = s == 1.0 ? source.factor : source.factor * s;
  fitted.xCenter = Scaled(source.xCenter, source.centreX, fitted.centreX, s);
  fitted.yCenter = Scaled(source.yCenter, source.centreY, fitted.centreY, s);
  return fitted;
}

Frame ZoomFrame(const Frame &start, const Frame &end, int k, int frames) {
  if (k <= 0 || frames < 2) return start;
  if (k >= frames - 1) return end;
  const double t = static_cast<double>(k) / (frames - 1);
  const double r = end.factor / start.factor;
  const double grow = std::pow(r, t);
  Frame frame = start;
  frame.factor = start.factor * grow;
  // Counts grow geometrically too, so that deeper frames get the iterations the
  // end view was given.
  frame.count = static_cast<int32_t>(
      std::lround(start.count * std::pow(static_cast<double>(end.count) / start.count, t)));
  auto along = [&](double s, double e) {
    if (std::fabs(r - 1.0) < 1e-12) return s + (e - s) * t;
    const double fixed = (s * r - e) / (r - 1.0);  // the pixel both views share
    return fixed - (fixed - s) * grow;
  };
  frame.xCenter = along(start.xCenter, end.xCenter);
  frame.yCenter = along(start.yCenter, end.yCenter);
  return frame;
}
