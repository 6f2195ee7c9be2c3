#include "batch/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

namespace {

constexpr int kLevel = 1;  // the flat areas of these images pack well even so
constexpr size_t kRowsPerBand = 256;

struct Band {
  int first = 0, last = 0;  // rows [first, last)
  std::vector<uint8_t, Unzeroed<uint8_t>> packed;  // deflate writes what is kept
  uLong adler = 1;
  uLong length = 0;  // filtered bytes
  bool good = false;
};

// Row y filtered with Up (type 2) against above (none for the top row), the
// filter byte first.
void FilterRow(const uint8_t *row, const uint8_t *above, size_t bytes, uint8_t *out) {
  *out++ = 2;
  if (!above) {
    std::copy(row, row + bytes, out);
    return;
  }
  for (size_t i = 0; i < bytes; i++) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

// A raw deflate of the band, a row at a time so that nothing of the size of the
// band is made but its output, ended with a sync flush (the last with the end of
// the stream) so that the bands can follow one another.
void PackBand(const RgbRows &rows, Band &band, bool last) {
  const size_t bytes = static_cast<size_t>(rows.width) * 3;
  std::vector<uint8_t> scratch(2 * bytes), filtered(bytes + 1);
  band.length = filtered.size() * (band.last - band.first);
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.packed.resize(deflateBound(&z, band.length) + 16);
  z.next_out = band.packed.data();
  z.avail_out = static_cast<uInt>(band.packed.size());
  // Rows made in scratch take its halves in turn: the one above is still needed.
  const uint8_t *above = band.first > 0 ? rows.row(band.first - 1, scratch.data()) : nullptr;
  size_t half = 1;
  bool good = true;
  for (int y = band.first; good && y < band.last; y++, half ^= 1) {
    const uint8_t *row = rows.row(y, scratch.data() + half * bytes);
    FilterRow(row, above, bytes, filtered.data());
    above = row;
    band.adler = adler32(band.adler, filtered.data(), static_cast<uInt>(filtered.size()));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    good = deflate(&z, Z_NO_FLUSH) == Z_OK && z.avail_in == 0;
  }
  const int result = good ? deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
  band.good = last ? result == Z_STREAM_END : result == Z_OK;
  band.packed.resize(z.total_out);
  deflateEnd(&z);
}

}  // namespace

std::vector<uint8_t> PackRows(const RgbRows &rows) {
  std::vector<Band> bands;
  for (int y = 0; y < rows.height; y += static_cast<int>(kRowsPerBand)) {
    Band band;
    band.first = y;
    band.last = std::min(rows.height, y + static_cast<int>(kRowsPerBand));
    bands.push_back(std::move(band));
  }
  // No more threads than bands: a zoom's small frames are packed by the thousand.
  const size_t threads =
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min<size_t>(16, bands.size()));
  // Each thread takes the next band when it is done with one: bands of flat
  // areas pack faster than bands of detail.
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; t++)
    pool.emplace_back([&] {
      for (size_t b; (b = next++) < bands.size();) {
        try {
          PackBand(rows, bands[b], b + 1 == bands.size());
        } catch (const std::bad_alloc &) {  // the band stays not good
        }
      }
    });
  for (std::thread &thread : pool) thread.join();
  std::vector<uint8_t> stream = {0x78, 0x01};  // deflate, 32K window, fastest
  uLong adler = 1;
  for (const Band &band : bands) {
    if (!band.good) return {};
    stream.insert(stream.end(), band.packed.begin(), band.packed.end());
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
  }
  for (int shift = 24; shift >= 0; shift -= 8)
    stream.push_back(static_cast<uint8_t>(adler >> shift));
  return stream;
}
