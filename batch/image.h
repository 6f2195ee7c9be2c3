// The pixels a batch render hands on: 8-bit RGB rows, top row first.
#pragma once
#include <cstdint>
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

// Reads a BMP the program saved (8-bit with its palette, or 24-bit); false with
// the reason when the file is not one.
bool ReadProgramBmp(const std::string &path, RgbImage &image, std::string &error);

// Each factor x factor block of image becomes one pixel: the mean of its light
// (the sRGB values taken to linear light and back), so that edges stay smooth.
// factor is 2 or more.
RgbImage ReduceInLinearLight(const RgbImage &image, int factor);
