// Reading back the BMP files that Save Image (bmp) writes.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "batch/image.h"

namespace {

uint32_t Le32(const uint8_t *b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct Layout {
  uint32_t offset = 0, bits = 0;
  int32_t width = 0, height = 0;
  size_t rowBytes = 0;
};

bool Read(const uint8_t *file, size_t size, Layout &l, std::string &error) {
  if (size < 54 || file[0] != 'B' || file[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  l.offset = Le32(file, 10);
  l.width = static_cast<int32_t>(Le32(file, 18));
  l.height = static_cast<int32_t>(Le32(file, 22));
  l.bits = Le32(file, 26) >> 16;  // after the planes
  if (l.width <= 0 || l.height <= 0 || l.width > 65535 || l.height > 65535 ||
      (l.bits != 8 && l.bits != 24) || (l.bits == 8 && l.offset < 54 + 1024)) {
    error = "a BMP of a kind the program does not write";
    return false;
  }
  l.rowBytes = (static_cast<size_t>(l.width) * l.bits / 8 + 3) & ~size_t{3};
  if (size < l.offset + l.rowBytes * l.height) {
    error = "the BMP file is cut short";
    return false;
  }
  return true;
}

// Rows [first, last) of the image, from the file's bottom-up BGR rows or pens.
void DecodeRows(const uint8_t *file, const Layout &l, int first, int last, RgbImage &image) {
  for (int32_t y = first; y < last; y++) {
    const uint8_t *row = file + l.offset + l.rowBytes * (l.height - 1 - y);
    uint8_t *out = image.rgb.data() + static_cast<size_t>(y) * l.width * 3;
    for (int32_t x = 0; x < l.width; x++, out += 3) {
      const uint8_t *bgr = l.bits == 24 ? row + 3 * x : file + 54 + 4 * row[x];
      out[0] = bgr[2];
      out[1] = bgr[1];
      out[2] = bgr[0];
    }
  }
}

// Large renders are read back by several threads, a band of rows each.
void Decode(const uint8_t *file, const Layout &l, RgbImage &image) {
  image.width = l.width;
  image.height = l.height;
  image.rgb.resize(static_cast<size_t>(l.width) * l.height * 3);
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  const int band = (l.height + threads - 1) / threads;
  std::vector<std::thread> pool;
  for (int first = 0; first < l.height; first += band)
    pool.emplace_back(DecodeRows, file, std::cref(l), first, std::min(l.height, first + band),
                      std::ref(image));
  for (std::thread &t : pool) t.join();
}

}  // namespace

bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error) {
  int fd = open(path.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) close(fd);
    error = "cannot read " + path;
    return false;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  void *map = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (map == MAP_FAILED) {
    error = size ? "cannot read " + path : "not a BMP file";
    return false;
  }
  const auto *file = static_cast<const uint8_t *>(map);
  Layout layout;
  bool good = Read(file, size, layout, error);
  if (good) Decode(file, layout, image);
  munmap(map, size);
  return good;
}
