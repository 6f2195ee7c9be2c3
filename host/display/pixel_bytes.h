// The bytes of a surface: zeroed, owned, moved but never copied. Not for the
// program: its include folder is the display layer's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace host {

// Those of a large surface (a big screen, a window resized to fill it) are
// mapped apart: their pages cost nothing until written (a headless screen's
// picture may never be), and can be taken all at once before the whole surface
// is written (a window's fill), which is much faster than a fault for each.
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

  // Every page in place, ready for writing; a hint, ignored where unsupported.
  void Populate();

  size_t size() const { return size_; }
  uint8_t &operator[](size_t i) { return data_[i]; }
  const uint8_t &operator[](size_t i) const { return data_[i]; }

 private:
  uint8_t *data_;
  size_t size_;
};

}  // namespace host
