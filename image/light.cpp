/*
 * Averages blocks of pixels by the light they give rather than by their codes. The order of calls
 * for each output row is ClearMeans, then AddLight once for each of the n input rows, then
 * MeanRow. The sums and the finished row live in LightMeans, while the two lookup tables are
 * shared by every caller and built on first use.
 */
#include "image/light.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double ToLinear(double v) {
  v /= 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Tables {
  std::array<double, 256> linear;
  std::array<double, 255> between;  // the light halfway between two codes
};

const Tables &LightTables() {
  static const Tables tables = [] {
    Tables t;
    for (int v = 0; v < 256; v++) t.linear[v] = ToLinear(v);
    for (int v = 0; v < 255; v++) t.between[v] = 0.5 * (t.linear[v] + t.linear[v + 1]);
    return t;
  }();
  return tables;
}

}  // namespace

double LinearOf(uint8_t code) { return LightTables().linear[code]; }

uint8_t CodeOf(double light) {
  const auto &between = LightTables().between;
  int low = 0, high = 255;
  // mid stays at 254 or below, so the 255 bounds suffice. The first mid is 127: light above
  // between[127] moves low to 128, while light exactly on a bound takes the lower code.
  while (low < high) {
    int mid = (low + high) / 2;
    if (light > between[mid])
      low = mid + 1;
    else
      high = mid;
  }
  return static_cast<uint8_t>(low);
}

LightMeans MakeMeans(int width, int n) {
  LightMeans means;
  means.width = width;
  means.n = n;
  means.sums.resize(3 * static_cast<size_t>(width));
  means.row.resize(means.sums.size());
  return means;
}

void ClearMeans(LightMeans &means) { std::fill(means.sums.begin(), means.sums.end(), 0.0); }

// Each block's light is added row by row of it, left to right within a row.
void AddLight(LightMeans &means, const uint8_t *rgb) {
  const auto &linear = LightTables().linear;
  const int n = means.n;
  for (int x = 0; x < means.width; x++) {
    double *sum = &means.sums[3 * static_cast<size_t>(x)];
    const uint8_t *p = rgb + 3 * static_cast<size_t>(x) * n;
    // For n = 2, i runs 0 to 5, so i % 3 adds two neighbouring pixels to the same R, G and B.
    for (int i = 0; i < 3 * n; i++) sum[i % 3] += linear[p[i]];
  }
}

const uint8_t *MeanRow(LightMeans &means) {
  const double share = 1.0 / (means.n * means.n);
  for (size_t i = 0; i < means.sums.size(); i++) means.row[i] = CodeOf(means.sums[i] * share);
  return means.row.data();
}
