#include "batch/frame.h"

#include <cmath>

namespace {

// Halving loses the odd pixel: 320 and 321 both leave 160. For a new width of 640 the answer is
// 320, for 963 it is 321. The test for even > 0 keeps a half of 0 from a remainder by zero; the
// width is then 1.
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

DeepCentre DeepOf(const Frame &f) {
  return f.deep.Held() ? f.deep
                       : DoublesCentre(f.xCenter, f.yCenter, f.factor, f.centreX, f.centreY);
}

}  // namespace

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
  if (source.deep.Held()) fitted.deep = ScaledCentre(source.deep, s);
  if (fitted.deep.Held() && PastDoubles(fitted.deep))
    CentreDoubles(fitted.deep, fitted.centreX, fitted.centreY, fitted.xCenter, fitted.yCenter,
                  fitted.factor);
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
  // A zoom held deep: each frame's doubles those of its deep view, so that
  // they name it (past the range of doubles, too) and stay the nearest.
  if (start.deep.Held() || end.deep.Held()) {
    frame.deep = ZoomCentre(DeepOf(start), DeepOf(end), t);
    CentreDoubles(frame.deep, frame.centreX, frame.centreY, frame.xCenter, frame.yCenter,
                  frame.factor);
  }
  return frame;
}
