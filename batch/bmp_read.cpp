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

// The bytes go lowest first. The top one is widened to uint32_t, as a promoted int shifted by 24
// could reach the sign bit.
uint32_t Le32(const uint8_t *b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

// Rows [first, last) of the image, each made in its place.
void DecodeRows(const SavedBmp &bmp, int first, int last, RgbImage &image) {
  const size_t bytes = static_cast<size_t>(image.width) * 3;
  for (int y = first; y < last; y++) bmp.Row(y, image.rgb.data() + bytes * y);
}

}  // namespace

SavedBmp::~SavedBmp() {
  if (file_) munmap(const_cast<uint8_t *>(file_), size_);
}

bool SavedBmp::Open(const std::string &path, std::string &error) {
  int fd = open(path.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    if (fd >= 0) close(fd);
    error = "cannot read " + path;
    return false;
  }
  size_ = static_cast<size_t>(info.st_size);
  // The packing threads map the pages as they come to them, side by side.
  void *map = size_ ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0)
                    : MAP_FAILED;
  // The mapping outlives the descriptor. An empty file was not mapped, as mmap refuses a length of
  // zero; it takes the MAP_FAILED path with a message of its own.
  close(fd);
  if (map == MAP_FAILED) {
    error = size_ ? "cannot read " + path : "not a BMP file";
    return false;
  }
  file_ = static_cast<const uint8_t *>(map);
  return Check(error);
}

bool SavedBmp::Check(std::string &error) {
  // The 54 bytes cover every header field read below, so this test has to come before the first
  // Le32.
  if (size_ < 54 || file_[0] != 'B' || file_[1] != 'M') {
    error = "not a BMP file";
    return false;
  }
  offset_ = Le32(file_, 10);
  width_ = static_cast<int32_t>(Le32(file_, 18));
  height_ = static_cast<int32_t>(Le32(file_, 22));
  // One read spans two 16-bit fields: 1 plane and 24 bits come as 0x00180001, and the shift leaves
  // 24.
  bits_ = Le32(file_, 26) >> 16;  // after the planes
  // Pens need 256 palette entries of 4 bytes between the header and the pixels, so that Row finds
  // an entry for any pen byte. A negative height, which marks a top-down BMP, is refused too, as
  // Row counts from the bottom.
  if (width_ <= 0 || height_ <= 0 || width_ > 65535 || height_ > 65535 ||
      (bits_ != 8 && bits_ != 24) || (bits_ == 8 && offset_ < 54 + 1024)) {
    error = "a BMP of a kind the program does not write";
    return false;
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16.
  rowBytes_ = (static_cast<size_t>(width_) * bits_ / 8 + 3) & ~size_t{3};
  if (size_ < offset_ + rowBytes_ * height_) {
    error = "the BMP file is cut short";
    return false;
  }
  return true;
}

// The file's rows are bottom-up, BGR or pens of its palette.
const uint8_t *SavedBmp::Row(int y, uint8_t *scratch) const {
  const uint8_t *row = file_ + offset_ + rowBytes_ * (height_ - 1 - y);
  uint8_t *out = scratch;
  for (int32_t x = 0; x < width_; x++, out += 3) {
    const uint8_t *bgr = bits_ == 24 ? row + 3 * x : file_ + 54 + 4 * row[x];
    out[0] = bgr[2];
    out[1] = bgr[1];
    out[2] = bgr[0];
  }
  return scratch;
}

RgbRows SavedBmp::Rows() const {
  return {width_, height_, [this](int y, uint8_t *scratch) { return Row(y, scratch); }};
}

RgbRows RowsOf(const RgbImage &image) {
  const size_t bytes = static_cast<size_t>(image.width) * 3;
  return {image.width, image.height,
          [&image, bytes](int y, uint8_t *) { return image.rgb.data() + bytes * y; }};
}

// Large renders are read back by several threads, a band of rows each.
bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error) {
  SavedBmp bmp;
  if (!bmp.Open(path, error)) return false;
  image.width = bmp.Width();
  image.height = bmp.Height();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
  // Rounded up, so that the bands cover every row: 1000 rows on 16 threads make bands of 63, the
  // last of 55.
  const int band = (image.height + threads - 1) / threads;
  std::vector<std::thread> pool;
  for (int first = 0; first < image.height; first += band)
    pool.emplace_back(DecodeRows, std::cref(bmp), first, std::min(image.height, first + band),
                      std::ref(image));
  // The threads read bmp's mapping, which is gone once bmp is destroyed at the return.
  for (std::thread &t : pool) t.join();
  return true;
}
