// The pixels a batch render hands on: 8-bit RGB rows, top row first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Leaves the bytes of a resized image as they come: every producer of an image
// (the BMP's rows, the reduction) writes all of them, and zeroing hundreds of
// megabytes first, on one thread, took longer than reading the BMP.
template <class T>
struct Unzeroed : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Unzeroed<U>;
  };
  Unzeroed() = default;
  template <class U>
  Unzeroed(const Unzeroed<U> &) noexcept {}
  template <class U>
  void construct(U *p) noexcept {
    ::new (static_cast<void *>(p)) U;
  }
  template <class U, class... Args>
  void construct(U *p, Args &&...args) {
    ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
  }
};

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t, Unzeroed<uint8_t>> rgb;  // width * height * 3 bytes
};

// An image's rows as they are packed, top row first: row(y, scratch) gives row
// y as R, G, B bytes, in the image's own memory or made in scratch (3 * width
// bytes). Any thread may ask for any row.
struct RgbRows {
  int width = 0, height = 0;
  std::function<const uint8_t *(int y, uint8_t *scratch)> row;
};

// The rows of image, which must outlive them.
RgbRows RowsOf(const RgbImage &image);

// A BMP the program saved (8-bit with its palette, or 24-bit), read where it
// lies: a PNG is packed from its rows without a copy of the image between.
class SavedBmp {
 public:
  SavedBmp() = default;
  SavedBmp(const SavedBmp &) = delete;
  SavedBmp &operator=(const SavedBmp &) = delete;
  ~SavedBmp();
  // False with the reason when the file cannot be read or is not one.
  bool Open(const std::string &path, std::string &error);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row y, top row first, made in scratch.
  const uint8_t *Row(int y, uint8_t *scratch) const;
  // The rows, while this is open.
  RgbRows Rows() const;

 private:
  bool Check(std::string &error);
  const uint8_t *file_ = nullptr;
  size_t size_ = 0;
  uint32_t offset_ = 0, bits_ = 0;
  int32_t width_ = 0, height_ = 0;
  size_t rowBytes_ = 0;
};

// Reads a BMP the program saved into image; false with the reason when the file
// is not one.
bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error);

// Each factor x factor block of image becomes one pixel: the mean of its light
// (the sRGB values taken to linear light and back), so that edges stay smooth.
// factor is 2 or more.
RgbImage ReduceInLinearLight(const RgbImage &image, int factor);
