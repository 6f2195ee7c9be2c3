// PackRow on arbitrary rows, checked against a ByteRun1 decoder of our own: the
// packed row decodes to exactly the input, stays within its documented bound and
// moves both cursors by what was read and written. The output buffer is exactly
// the bound long, so a write past it is an AddressSanitizer fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/packer.h"

namespace {

// Standard ByteRun1: n in 0..127 copies n + 1 bytes, n in -127..-1 repeats the
// next byte 1 - n times, -128 is no operation. False on a truncated run.
bool Unpack(const uint8_t *in, size_t length, std::vector<uint8_t> &out) {
  size_t at = 0;
  while (at < length) {
    const int n = static_cast<int8_t>(in[at++]);
    if (n == -128) continue;
    if (n >= 0) {
      if (at + static_cast<size_t>(n) + 1 > length) return false;
      out.insert(out.end(), in + at, in + at + n + 1);
      at += static_cast<size_t>(n) + 1;
    } else {
      if (at >= length) return false;
      out.insert(out.end(), static_cast<size_t>(1 - n), in[at++]);
    }
  }
  return true;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const int32_t rowSize = static_cast<int32_t>(size);
  std::vector<uint8_t> row(data, data + size);
  // Heap blocks of their exact sizes, so that reading or writing one byte past
  // either end is caught.
  auto *packed = static_cast<uint8_t *>(std::malloc(static_cast<size_t>(PackedRowBound(rowSize))));
  uint8_t *source = row.data();
  uint8_t *dest = packed;
  const int32_t count = PackRow(&source, &dest, rowSize);

  Require(count >= 2 && count <= PackedRowBound(rowSize));
  Require(source == row.data() + rowSize);
  Require(dest == packed + count);
  Require(std::memcmp(row.data(), data, size) == 0);  // the source is only read
  // Never the no-operation code.
  for (int32_t i = 0; i < count;) {
    const int n = static_cast<int8_t>(packed[i]);
    Require(n != -128);
    i += n >= 0 ? n + 2 : 2;
  }
  std::vector<uint8_t> unpacked;
  Require(Unpack(packed, static_cast<size_t>(count), unpacked));
  Require(unpacked == row);
  std::free(packed);
  return 0;
}
