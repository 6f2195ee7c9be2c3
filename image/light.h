// Supersampled pixels: the mean of the light of each block of pixels (the sRGB
// codes taken to linear light and back), so that edges are smoothed as the eye
// would see them and a block of one colour keeps that colour.
#pragma once
#include <cstdint>
#include <vector>

// The light of an sRGB code, and the code whose light is nearest.
double LinearOf(uint8_t code);
uint8_t CodeOf(double light);

// The means of n x n blocks across a row of width pixels, fed n rows of
// width * n pixels (R G B bytes), top row first.
struct LightMeans {
  int width = 0, n = 1;
  std::vector<double> sums;
  std::vector<uint8_t> row;
};
LightMeans MakeMeans(int width, int n);
void ClearMeans(LightMeans &means);
void AddLight(LightMeans &means, const uint8_t *rgb);
// The row of means: 3 * width bytes.
const uint8_t *MeanRow(LightMeans &means);
