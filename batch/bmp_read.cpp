// Reading back the BMP files that Save Image (bmp) writes.
#include <fstream>

#include "batch/image.h"

namespace {

uint32_t Le32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

bool Decode(const std::vector<uint8_t> &file, RgbImage &image, std::string &error) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  const uint32_t offset = Le32(file, 10);
  const int32_t width = static_cast<int32_t>(Le32(file, 18));
  const int32_t height = static_cast<int32_t>(Le32(file, 22));
  const uint32_t bits = Le32(file, 26) >> 16;  // after the planes
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      (bits != 8 && bits != 24) || (bits == 8 && offset < 54 + 1024)) {
    error = "a BMP of a kind the program does not write";
    return false;
  }
  const size_t rowBytes = (static_cast<size_t>(width) * bits / 8 + 3) & ~size_t{3};
  if (file.size() < offset + rowBytes * height) {
    error = "the BMP file is cut short";
    return false;
  }
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<size_t>(width) * height * 3, 0);
  for (int32_t y = 0; y < height; y++) {
    const uint8_t *row = file.data() + offset + rowBytes * (height - 1 - y);
    uint8_t *out = image.rgb.data() + static_cast<size_t>(y) * width * 3;
    for (int32_t x = 0; x < width; x++, out += 3) {
      const uint8_t *bgr = bits == 24 ? row + 3 * x : file.data() + 54 + 4 * row[x];
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
  }
  return true;
}

}  // namespace

bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> file(in.is_open() ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char *>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!in.is_open() || !in) {
    error = "cannot read " + path;
    return false;
  }
  return Decode(file, image, error);
}
