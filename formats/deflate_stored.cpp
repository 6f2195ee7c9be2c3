// The pixel data's zlib stream where no zlib library is at hand (the browser
// build): the filtered rows go out in stored blocks, which every PNG reader
// takes, whatever level is asked for.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "formats/deflate.h"

namespace {

constexpr size_t kStoredBlock = 65535;  // the most a stored block holds
constexpr uint32_t kAdlerBase = 65521;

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

uint32_t Adler(uint32_t adler, const uint8_t *bytes, size_t count) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  for (size_t i = 0; i < count; i++) {
    a = (a + bytes[i]) % kAdlerBase;
    b = (b + a) % kAdlerBase;
  }
  return b << 16 | a;
}

// The filtered bytes of the band, as deflate.cpp forms them; false when a row
// never came.
bool Filtered(const PngOptions &options, const PngBand &band,
              const std::function<bool(int)> &rowIn, std::vector<uint8_t> &out) {
  out.reserve((band.rowBytes + 1) * static_cast<size_t>(band.rows));
  for (int r = 0; r < band.rows; r++) {
    if (!rowIn(r)) return false;
    const uint8_t *row = band.pixels.get() + band.rowBytes * static_cast<size_t>(r);
    const uint8_t *above = r > 0 ? row - band.rowBytes : band.above.get();
    const bool up = options.filter == PngFilter::Up;
    out.push_back(up ? 2 : 0);
    for (size_t i = 0; i < band.rowBytes; i++)
      out.push_back(up && above ? static_cast<uint8_t>(row[i] - above[i]) : row[i]);
  }
  return true;
}

}  // namespace

void PackBand(const PngOptions &options, PngBand &band, const std::function<bool(int)> &rowIn) {
  band.good = false;
  try {
    std::vector<uint8_t> raw;
    if (!Filtered(options, band, rowIn, raw)) return;
    std::vector<uint8_t> out;
    size_t at = 0;
    do {
      const size_t n = std::min(kStoredBlock, raw.size() - at);
      const bool final = band.last && at + n == raw.size();
      out.insert(out.end(), {static_cast<uint8_t>(final ? 1 : 0), static_cast<uint8_t>(n & 0xFF),
                             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n & 0xFF),
                             static_cast<uint8_t>((~n >> 8) & 0xFF)});
      out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    } while (at < raw.size());
    band.filtered = raw.size();
    band.adler = Adler(1, raw.data(), raw.size());
    band.packed.reset(new uint8_t[out.size()]);
    std::copy(out.begin(), out.end(), band.packed.get());
    band.packedSize = out.size();
    band.good = true;
  } catch (const std::bad_alloc &) {
  }
}

// Stored blocks are what the fastest level makes.
void StreamHeader(int, uint8_t out[2]) {
  out[0] = 0x78;
  out[1] = 0x01;
}

// The sums of b's bytes, moved on by a's: each of the count bytes adds a's
// first sum once more to the second.
uint32_t AdlerJoin(uint32_t a, uint32_t b, uint64_t count) {
  const uint64_t a1 = a & 0xFFFF, a2 = a >> 16, b1 = b & 0xFFFF, b2 = b >> 16;
  const uint64_t n = count % kAdlerBase;
  const uint64_t sum1 = (a1 + b1 + kAdlerBase - 1) % kAdlerBase;
  const uint64_t sum2 = (a2 + b2 + n * a1 + kAdlerBase - n) % kAdlerBase;
  return static_cast<uint32_t>(sum2 << 16 | sum1);
}

uint32_t ChunkCrc(uint32_t crc, const uint8_t *bytes, size_t count) {
  uint32_t c = crc ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) c = CrcTable()[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}
