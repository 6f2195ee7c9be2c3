/*
 * Takes zeroed memory for pixels and gives it back, from calloc or, for 4 MiB and more on Linux,
 * from an anonymous mapping. The size alone decides which release call fits, so data_ and size_
 * have to move together.
 */
#include "pixel_bytes.h"

#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define ORVI_HOST_MAPPED_PIXELS 1
#endif

namespace host {
namespace {

#if ORVI_HOST_MAPPED_PIXELS
constexpr size_t kMappedFrom = size_t{4} << 20;

bool Mapped(size_t size) { return size >= kMappedFrom; }

void *Take(size_t size) {
  // Zero bytes become one, so that a null result can only mean failure.
  if (!Mapped(size)) return std::calloc(size ? size : 1, 1);
  void *map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return map == MAP_FAILED ? nullptr : map;
}

void Give(void *bytes, size_t size) {
  if (bytes && Mapped(size))
    munmap(bytes, size);
  else
    std::free(bytes);
}
#else
// calloc keeps the promise of zeroed bytes that a fresh mapping gives by itself.
void *Take(size_t size) { return std::calloc(size ? size : 1, 1); }
void Give(void *bytes, size_t) { std::free(bytes); }
#endif

}  // namespace

PixelBytes::PixelBytes(size_t size) : data_(static_cast<uint8_t *>(Take(size))), size_(size) {
  if (!data_) throw std::bad_alloc();
}

PixelBytes::~PixelBytes() { Give(data_, size_); }

void PixelBytes::Populate() {
#if ORVI_HOST_MAPPED_PIXELS && defined(MADV_POPULATE_WRITE)
  if (data_ && Mapped(size_)) madvise(data_, size_, MADV_POPULATE_WRITE);
#endif
}

// Frees its own bytes first, hence the self check; the source is left null with size 0, which Give
// accepts.
PixelBytes &PixelBytes::operator=(PixelBytes &&other) noexcept {
  if (this == &other) return *this;
  Give(data_, size_);
  data_ = std::exchange(other.data_, nullptr);
  size_ = std::exchange(other.size_, 0);
  return *this;
}

}  // namespace host
