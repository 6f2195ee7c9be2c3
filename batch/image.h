// The pixels a batch render hands on: 8-bit RGB rows, top row first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
};

// Reads a BMP the program saved (8-bit with its palette, or 24-bit); false with
// the reason when the file is not one.
bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error);

// Each factor x factor block of image becomes one pixel: the mean of its light
// (the sRGB values taken to linear light and back), so that edges stay smooth.
// factor is 2 or more.
RgbImage ReduceInLinearLight(const RgbImage &image, int factor);
