/*
 * Turns a PictureView into a PNG's text chunks and back. ViewChunks writes the values every view
 * has and adds the fraction, colouring and deep chunks only where they apply. ReadViewChunks
 * parses the chunks into a view of its own, has OutOfRange check it, and hands it over only when
 * everything holds, so a refused file leaves the caller's view as it was. The two directions share
 * nothing but the keys.
 */
#include "files/view_text.h"

#include <cstdio>
#include <sstream>

#include "shared/iteration.h"
#include "shared/view.h"

namespace {

// Changing a key makes PNGs already saved unreadable. ReadViewChunks looks up each of these but
// kCentre, as origin, magnification and picture size already give that point.
const char kOrigin[] = "Orvi origin", kCentre[] = "Orvi centre",
           kMagnification[] = "Orvi magnification", kCount[] = "Orvi count",
           kPower[] = "Orvi power", kFraction[] = "Orvi power fraction",
           kPalette[] = "Orvi palette", kDepth[] = "Orvi screen depth",
           kSupersample[] = "Orvi supersample", kColouring[] = "Orvi colouring",
           kDeepCentre[] = "Orvi deep centre", kDeepMagnification[] = "Orvi deep magnification";

std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);  // 17 digits give the double back
  return text;
}

// The numbers of one text chunk, all of them, or false.
template <typename... T>
bool Values(const PngText &text, const char *key, T &...values) {
  auto it = text.find(key);
  if (it == text.end()) return false;
  std::istringstream in(it->second);
  ((in >> values), ...);
  // Trailing text is refused: "32 " passes, "32 x" does not. fail() is tested first because
  // skipping blanks at the end of the text may itself set the fail bit.
  return !in.fail() && (in >> std::ws).eof();
}

// The value of each chunk that is out of range, named, or "".
std::string OutOfRange(const PictureView &v) {
  if (!(v.deep.Held() ? UsableView : ViewStandsAlone)(v.xCenter, v.yCenter, v.factor))
    return "its origin and magnification";
  if (v.count < MaxCntMin || v.count > MaxCntBound) return "its count " + std::to_string(v.count);
  if (v.power < PowerLow || v.power > PowerHigh) return "its power " + std::to_string(v.power);
  // Negated so that NaN, for which both comparisons are false, is refused too.
  if (!(v.powerF >= 0 && v.powerF < 1)) return "its power fraction " + Exact(v.powerF);
  if (v.palette < 0 || v.palette > 5) return "its palette " + std::to_string(v.palette);
  if (!ScreenDepthValid(v.depth)) return "its screen depth " + std::to_string(v.depth);
  if (v.supersample < 1 || v.supersample > 4)
    return "its supersampling " + std::to_string(v.supersample);
  return "";
}

}  // namespace

bool ScreenDepthValid(int depth) {
  return (depth >= 4 && depth <= 8) || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

PngText ViewChunks(const PictureView &view) {
  // The centre is its pixel distance from the origin over the factor: xCenter 320, centreX 400 and
  // factor 128 give 80 / 128 = 0.625.
  const double dx = 1 / view.factor;
  PngText text = {
      {"Software", "orvi " ORVI_VERSION},
      {kOrigin, Exact(view.xCenter) + " " + Exact(view.yCenter)},
      {kCentre, Exact((view.centreX - view.xCenter) / view.factor) + " " +
                    Exact((view.centreY - view.yCenter) * dx)},
      {kMagnification, Exact(view.factor)},
      {kCount, std::to_string(view.count)},
      {kPower, std::to_string(view.power)},
      {kPalette, std::to_string(view.palette)},
      {kDepth, std::to_string(view.depth)},
      {kSupersample, std::to_string(view.supersample)},
  };
  if (view.powerF != 0) text[kFraction] = Exact(view.powerF);
  if (view.smooth) text[kColouring] = "smooth";
  // The deep numbers go out as the strings they are; a double on the way would lose digits.
  if (view.deep.Held()) {
    text[kDeepCentre] = view.deep.re + " " + view.deep.im;
    text[kDeepMagnification] = view.deep.mag;
  }
  return text;
}

bool ReadViewChunks(const PngText &text, int width, int height, PictureView &view,
                    std::string &why) {
  PictureView v;
  int power = 0;
  // Optional chunks may be absent but not malformed, and either deep chunk requires the other.
  if (!Values(text, kOrigin, v.xCenter, v.yCenter) || !Values(text, kMagnification, v.factor) ||
      !Values(text, kCount, v.count) || !Values(text, kPower, power) ||
      !Values(text, kPalette, v.palette) || !Values(text, kDepth, v.depth) ||
      !Values(text, kSupersample, v.supersample) ||
      (text.count(kFraction) && !Values(text, kFraction, v.powerF)) ||
      (text.count(kDeepCentre) + text.count(kDeepMagnification) != 0 &&
       (!Values(text, kDeepCentre, v.deep.re, v.deep.im) ||
        !Values(text, kDeepMagnification, v.deep.mag)))) {
    why = "holds no view of orvi's (its text chunks)";
    return false;
  }
  // The cast keeps the low 16 bits, so 65538 would pass as 2; comparing with the int shows the
  // loss.
  v.power = static_cast<int16_t>(power);
  if (power != v.power) v.power = 0;  // out of range, whatever its low bits
  const auto colouring = text.find(kColouring);
  if (colouring != text.end() && colouring->second != "smooth") {
    why = "holds a view of orvi's with its colouring \"" + colouring->second + "\" unknown";
    return false;
  }
  v.smooth = colouring != text.end();
  // Taken from the picture's size, not from a chunk: a width of 641 gives 320.
  v.centreX = width >> 1;
  v.centreY = height >> 1;
  const std::string bad = OutOfRange(v);
  if (!bad.empty()) {
    why = "holds a view of orvi's with " + bad + " out of range";
    return false;
  }
  view = v;
  return true;
}
