#include "batch/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

namespace {

constexpr int kLevel = 1;  // the flat areas of these images pack well even so
constexpr size_t kRowsPerBand = 256;

// Row y filtered with Up (type 2), the filter byte first.
void FilterRow(const RgbImage &image, int y, uint8_t *out) {
  const size_t bytes = static_cast<size_t>(image.width) * 3;
  const uint8_t *row = image.rgb.data() + bytes * y;
  *out++ = 2;
  if (y == 0) {
    std::copy(row, row + bytes, out);
    return;
  }
  const uint8_t *above = row - bytes;
  for (size_t i = 0; i < bytes; i++) out[i] = static_cast<uint8_t>(row[i] - above[i]);
}

struct Band {
  int first = 0, last = 0;  // rows [first, last)
  std::vector<uint8_t, Unzeroed<uint8_t>> packed;  // deflate writes what is kept
  uLong adler = 1;
  uLong length = 0;  // filtered bytes
  bool good = false;
};

// A raw deflate of the band, ended with a sync flush (the last with the end of
// the stream) so that the bands can follow one another.
void PackBand(const RgbImage &image, Band &band, bool last) {
  const size_t rowBytes = static_cast<size_t>(image.width) * 3 + 1;
  std::vector<uint8_t, Unzeroed<uint8_t>> filtered(rowBytes * (band.last - band.first));
  for (int y = band.first; y < band.last; y++)
    FilterRow(image, y, filtered.data() + rowBytes * (y - band.first));
  band.length = filtered.size();
  band.adler = adler32(1, filtered.data(), static_cast<uInt>(filtered.size()));
  z_stream z{};
  if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.packed.resize(deflateBound(&z, filtered.size()) + 16);
  z.next_in = filtered.data();
  z.avail_in = static_cast<uInt>(filtered.size());
  z.next_out = band.packed.data();
  z.avail_out = static_cast<uInt>(band.packed.size());
  int result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  band.good = last ? result == Z_STREAM_END : result == Z_OK && z.avail_in == 0;
  band.packed.resize(z.total_out);
  deflateEnd(&z);
}

}  // namespace

std::vector<uint8_t> PackRows(const RgbImage &image) {
  std::vector<Band> bands;
  for (int y = 0; y < image.height; y += static_cast<int>(kRowsPerBand)) {
    Band band;
    band.first = y;
    band.last = std::min(image.height, y + static_cast<int>(kRowsPerBand));
    bands.push_back(std::move(band));
  }
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
  // Each thread takes the next band when it is done with one: bands of flat
  // areas pack faster than bands of detail.
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; t++)
    pool.emplace_back([&] {
      for (size_t b; (b = next++) < bands.size();) {
        try {
          PackBand(image, bands[b], b + 1 == bands.size());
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
