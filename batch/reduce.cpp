// The area filter of supersampled renders, in linear light.
#include <array>
#include <cmath>

#include "batch/image.h"

namespace {

// The sRGB decoding curve, from a code of 0 to 255 to light of 0 to 1, with a straight piece near
// black.
double ToLinear(double v) {
  v /= 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Tables {
  std::array<double, 256> linear;
  std::array<double, 255> between;  // the light halfway between two codes
};

const Tables &LightTables() {
  // Built on the first call and shared from then on.
  static const Tables tables = [] {
    Tables t;
    for (int v = 0; v < 256; v++) t.linear[v] = ToLinear(v);
    for (int v = 0; v < 255; v++) t.between[v] = 0.5 * (t.linear[v] + t.linear[v + 1]);
    return t;
  }();
  return tables;
}

// The code whose light is nearest.
uint8_t ToCode(double light) {
  const auto &between = LightTables().between;
  int low = 0, high = 255;
  // A binary search works because between rises with the code; mid stays at 254 or less, within
  // the table. Light exactly on a midpoint takes the lower code.
  while (low < high) {
    int mid = (low + high) / 2;
    if (light > between[mid])
      low = mid + 1;
    else
      high = mid;
  }
  return static_cast<uint8_t>(low);
}

}  // namespace

// factor must be at least 1. Columns and rows that don't fill a block are dropped: 7 wide at
// factor 2 gives 3.
RgbImage ReduceInLinearLight(const RgbImage &image, int factor) {
  const auto &linear = LightTables().linear;
  RgbImage out;
  out.width = image.width / factor;
  out.height = image.height / factor;
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  const double share = 1.0 / (factor * factor);
  for (int y = 0; y < out.height; y++) {
    for (int x = 0; x < out.width; x++) {
      double sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; dy++) {
        const uint8_t *p = image.rgb.data() +
                           (static_cast<size_t>(y * factor + dy) * image.width + x * factor) * 3;
        for (int i = 0; i < 3 * factor; i++) sum[i % 3] += linear[p[i]];
      }
      uint8_t *q = out.rgb.data() + (static_cast<size_t>(y) * out.width + x) * 3;
      // Two black and two white pixels average to light 0.5, which is code 188, where averaging
      // the codes would give a darker 127 or 128.
      for (int c = 0; c < 3; c++) q[c] = ToCode(sum[c] * share);
    }
  }
  return out;
}
