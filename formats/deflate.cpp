// The pixel data's zlib stream from the system's zlib: each band a raw deflate
// of its filtered rows, ended with a sync flush so that the next band follows
// on a byte boundary (the last with the end of the stream).
#include <zlib.h>

#include <algorithm>
#include <new>

#include "formats/deflate.h"

namespace {

// The band's row r filtered, the filter's type byte first. Up takes each byte
// less the one above it; the image's top row has nothing above and stays as it
// is, under the same type.
void FilterRow(const PngOptions &options, const PngBand &band, int r, uint8_t *out) {
  const uint8_t *row = band.pixels.get() + band.rowBytes * static_cast<size_t>(r);
  const uint8_t *above = r > 0 ? row - band.rowBytes : band.above.get();
  *out++ = options.filter == PngFilter::Up ? 2 : 0;
  if (options.filter == PngFilter::None || !above) {
    std::copy(row, row + band.rowBytes, out);
    return;
  }
  for (size_t i = 0; i < band.rowBytes; i++) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

bool Deflate(const PngOptions &options, PngBand &band, z_stream &z,
             const std::function<bool(int)> &rowIn) {
  std::unique_ptr<uint8_t[]> filtered(new uint8_t[band.rowBytes + 1]);
  band.filtered = (band.rowBytes + 1) * static_cast<uint64_t>(band.rows);
  const size_t room = deflateBound(&z, static_cast<uLong>(band.filtered)) + 16;
  band.packed.reset(new uint8_t[room]);
  z.next_out = band.packed.get();
  z.avail_out = static_cast<uInt>(room);
  for (int r = 0; r < band.rows; r++) {
    if (!rowIn(r)) return false;
    FilterRow(options, band, r, filtered.get());
    band.adler = static_cast<uint32_t>(
        adler32(band.adler, filtered.get(), static_cast<uInt>(band.rowBytes + 1)));
    z.next_in = filtered.get();
    z.avail_in = static_cast<uInt>(band.rowBytes + 1);
    if (deflate(&z, Z_NO_FLUSH) != Z_OK || z.avail_in != 0) return false;
  }
  const int ended = deflate(&z, band.last ? Z_FINISH : Z_SYNC_FLUSH);
  band.packedSize = z.total_out;
  return band.last ? ended == Z_STREAM_END : ended == Z_OK;
}

}  // namespace

void PackBand(const PngOptions &options, PngBand &band, const std::function<bool(int)> &rowIn) {
  band.good = false;
  z_stream z{};
  if (deflateInit2(&z, options.level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  try {
    band.good = Deflate(options, band, z, rowIn);
  } catch (const std::bad_alloc &) {
  }
  deflateEnd(&z);
}

void StreamHeader(int level, uint8_t out[2]) {
  // Deflate with a 32 KiB window, then the level's class and the check bits.
  const int kind = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  out[0] = 0x78;
  out[1] = static_cast<uint8_t>(kind << 6);
  out[1] = static_cast<uint8_t>(out[1] + 31 - (out[0] * 256 + out[1]) % 31);
}

uint32_t AdlerJoin(uint32_t a, uint32_t b, uint64_t count) {
  return static_cast<uint32_t>(adler32_combine(a, b, static_cast<z_off_t>(count)));
}

uint32_t ChunkCrc(uint32_t crc, const uint8_t *bytes, size_t count) {
  // zlib takes no bytes at all as a request for the starting value.
  if (count == 0) return crc;
  return static_cast<uint32_t>(crc32(crc, bytes, static_cast<uInt>(count)));
}
