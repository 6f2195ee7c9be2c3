// PNG's zlib stream and checksum where no zlib library is at hand (the browser
// build): the rows go out in stored blocks, which every PNG reader takes.
#include <algorithm>
#include <array>

#include "png_pack.h"

namespace host {
namespace {

constexpr size_t kStoredBlock = 65535;  // the most a stored block holds

uint32_t Adler32(const std::vector<uint8_t> &bytes) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

const std::array<uint32_t, 256> &CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

bool ZlibStream(const std::vector<uint8_t> &raw, std::vector<uint8_t> &out) {
  out.assign({0x78, 0x01});  // deflate, 32 KiB window, no preset dictionary
  size_t at = 0;
  do {
    const size_t n = std::min(kStoredBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(n & 0xFF);
    out.push_back(n >> 8);
    out.push_back(~n & 0xFF);
    out.push_back((~n >> 8) & 0xFF);
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  const uint32_t sum = Adler32(raw);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((sum >> shift) & 0xFF);
  return true;
}

uint32_t ChunkCrc(const uint8_t *bytes, size_t count) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) c = CrcTable()[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace host
