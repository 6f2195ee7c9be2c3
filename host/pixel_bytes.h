// The bytes of a surface: zeroed, owned, moved but never copied. Not for the
// program: only host/*.cpp include this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace host {

// Those of a large surface (a big screen, a window resized to fill it) are
// mapped apart with their pages in place at once: every pixel of such a surface
// is written soon after (composition, a window's fill), and taking its pages
// one fault at a time was most of the time a render spent starting up.
class PixelBytes {
 public:
  // Throws std::bad_alloc when there is no memory.
  explicit PixelBytes(size_t size);
  ~PixelBytes();
  PixelBytes(PixelBytes &&other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  PixelBytes &operator=(PixelBytes &&other) noexcept;
  PixelBytes(const PixelBytes &) = delete;
  PixelBytes &operator=(const PixelBytes &) = delete;

  size_t size() const { return size_; }
  uint8_t &operator[](size_t i) { return data_[i]; }
  const uint8_t &operator[](size_t i) const { return data_[i]; }

 private:
  uint8_t *data_;
  size_t size_;
};

}  // namespace host
