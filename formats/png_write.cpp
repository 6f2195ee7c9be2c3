// PNG files written as their rows come: the header and text chunks at once,
// then bands of rows packed on threads of their own and sent on in order as
// IDAT chunks, then the end.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "formats/deflate.h"
#include "formats/png.h"

namespace {

constexpr int kMostThreads = 16;

}  // namespace

struct PngWriter {
  PngOptions options;
  PngSink sink;
  int width = 0, height = 0;
  size_t rowBytes = 0;
  int rowsGiven = 0;
  bool failed = false;
  std::string error;
  // The band being filled, and the row before it (the next band's above).
  std::unique_ptr<PngBand> filling;
  int filled = 0;
  std::unique_ptr<uint8_t[]> above;
  // Bands handed to the threads, oldest first, until they are sent on.
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::unique_ptr<PngBand>> bands;
  std::deque<bool> packed;  // of each of bands
  size_t next = 0;          // the first of bands no thread has taken
  size_t unsent = 0;        // pixel bytes of bands
  bool stopping = false;
  std::vector<std::thread> threads;
  // The stream's checksum so far, and the bytes of the IDAT chunk being filled.
  uint32_t adler = 1;
  std::vector<uint8_t> idat;
};

namespace {

void Put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool Fail(PngWriter &png, const std::string &why) {
  if (!png.failed) png.error = why;
  png.failed = true;
  return false;
}

bool Chunk(PngWriter &png, const char *type, const uint8_t *data, size_t size) {
  std::vector<uint8_t> head;
  Put32(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uint32_t crc = ChunkCrc(ChunkCrc(0, head.data() + 4, 4), data, size);
  std::vector<uint8_t> tail;
  Put32(tail, crc);
  if (png.sink(head.data(), head.size()) && (size == 0 || png.sink(data, size)) &&
      png.sink(tail.data(), tail.size()))
    return true;
  return Fail(png, "the file did not take all of it");
}

// Keys are 1 to 79 printable Latin-1 characters without spaces at either end,
// as readers expect; the text holds no 0 byte.
bool Keyword(const std::string &key) {
  if (key.empty() || key.size() > 79 || key.front() == ' ' || key.back() == ' ') return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 32 && u <= 126) || u >= 161;
  });
}

bool Header(PngWriter &png, const PngText &text) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!png.sink(signature, sizeof signature)) return Fail(png, "the file did not take all of it");
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(png.width));
  Put32(ihdr, static_cast<uint32_t>(png.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filtered rows, no interlace
  if (!Chunk(png, "IHDR", ihdr.data(), ihdr.size())) return false;
  for (const auto &[key, value] : text) {
    if (!Keyword(key) || value.find('\0') != std::string::npos)
      return Fail(png, "a PNG text chunk cannot hold the key \"" + key + "\"");
    std::vector<uint8_t> data(key.begin(), key.end());
    data.push_back(0);
    data.insert(data.end(), value.begin(), value.end());
    if (!Chunk(png, "tEXt", data.data(), data.size())) return false;
  }
  uint8_t start[2];
  StreamHeader(png.options.level, start);
  png.idat.assign(start, start + 2);
  return true;
}

// Pixel data into IDAT chunks of options.chunkBytes (all in one when 0).
bool Stream(PngWriter &png, const uint8_t *bytes, size_t count) {
  const size_t chunk = png.options.chunkBytes ? png.options.chunkBytes : SIZE_MAX;
  while (count > 0) {
    const size_t n = std::min(count, chunk - png.idat.size());
    png.idat.insert(png.idat.end(), bytes, bytes + n);
    bytes += n;
    count -= n;
    if (png.idat.size() == chunk) {
      if (!Chunk(png, "IDAT", png.idat.data(), png.idat.size())) return false;
      png.idat.clear();
    }
  }
  return true;
}

size_t BandBytes(const PngBand &band) { return band.rowBytes * static_cast<size_t>(band.rows); }

void Packer(PngWriter *png) {
  std::unique_lock<std::mutex> hold(png->lock);
  for (;;) {
    png->changed.wait(hold, [&] { return png->stopping || png->next < png->bands.size(); });
    if (png->stopping) return;
    const size_t at = png->next++;
    PngBand *band = png->bands[at].get();
    hold.unlock();
    PackBand(png->options, *band);
    band->pixels.reset();
    band->above.reset();
    hold.lock();
    // The oldest bands may have been sent on meanwhile.
    for (size_t i = 0; i < png->bands.size(); i++)
      if (png->bands[i].get() == band) png->packed[i] = true;
    png->changed.notify_all();
  }
}

// Sends on the oldest bands that are packed, waiting for them until at most keep
// pixel bytes of bands are left unsent.
bool SendPacked(PngWriter &png, size_t keep) {
  std::unique_lock<std::mutex> hold(png.lock);
  while (!png.bands.empty()) {
    if (!png.packed.front()) {
      if (png.unsent <= keep) break;
      png.changed.wait(hold);
      continue;
    }
    std::unique_ptr<PngBand> band = std::move(png.bands.front());
    png.bands.pop_front();
    png.packed.pop_front();
    png.next--;
    png.unsent -= BandBytes(*band);
    hold.unlock();
    if (!band->good) return Fail(png, "the pixels could not be packed (out of memory?)");
    png.adler = AdlerJoin(png.adler, band->adler, band->filtered);
    if (!Stream(png, band->packed.get(), band->packedSize)) return false;
    hold.lock();
  }
  return !png.failed;
}

void StartPackers(PngWriter &png) {
  const int rows = png.options.bandRows > 0 ? png.options.bandRows : png.height;
  const int bands = (png.height + rows - 1) / rows;
  int threads = png.options.threads;
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
  threads = std::min(threads, bands);
  try {
    for (int t = 0; t < threads; t++) png.threads.emplace_back(Packer, &png);
  } catch (const std::exception &) {  // fewer threads, or none: the caller's own packs
  }
}

void StopPackers(PngWriter &png) {
  {
    std::lock_guard<std::mutex> hold(png.lock);
    png.stopping = true;
  }
  png.changed.notify_all();
  for (std::thread &thread : png.threads) thread.join();
  png.threads.clear();
}

std::unique_ptr<PngBand> NewBand(PngWriter &png) {
  auto band = std::make_unique<PngBand>();
  const int rows = png.options.bandRows > 0 ? png.options.bandRows : png.height;
  band->rows = std::min(rows, png.height - png.rowsGiven);
  band->rowBytes = png.rowBytes;
  band->pixels.reset(new uint8_t[BandBytes(*band)]);
  band->above = std::move(png.above);
  return band;
}

// The full band goes to the threads once the bands before it leave room.
bool HandOver(PngWriter &png) {
  std::unique_ptr<PngBand> band = std::move(png.filling);
  png.filled = 0;
  band->last = png.rowsGiven == png.height;
  const size_t bytes = BandBytes(*band);
  if (png.options.filter == PngFilter::Up && !band->last) {
    png.above.reset(new uint8_t[png.rowBytes]);
    std::copy_n(band->pixels.get() + bytes - png.rowBytes, png.rowBytes, png.above.get());
  }
  const size_t keep = png.options.memory >= 2 * bytes ? png.options.memory - bytes : bytes;
  if (!SendPacked(png, keep)) return false;
  if (png.threads.empty()) PackBand(png.options, *band);
  {
    std::lock_guard<std::mutex> hold(png.lock);
    png.bands.push_back(std::move(band));
    png.packed.push_back(png.threads.empty());
    png.next += png.threads.empty() ? 1 : 0;
    png.unsent += bytes;
  }
  png.changed.notify_all();
  return SendPacked(png, SIZE_MAX);
}

bool Finish(PngWriter &png) {
  if (png.rowsGiven != png.height)
    return Fail(png, "the image has " + std::to_string(png.rowsGiven) + " of its " +
                         std::to_string(png.height) + " rows");
  if (!SendPacked(png, 0)) return false;
  const uint8_t sum[4] = {static_cast<uint8_t>(png.adler >> 24),
                          static_cast<uint8_t>(png.adler >> 16),
                          static_cast<uint8_t>(png.adler >> 8), static_cast<uint8_t>(png.adler)};
  if (!Stream(png, sum, sizeof sum)) return false;
  if (!png.idat.empty() && !Chunk(png, "IDAT", png.idat.data(), png.idat.size())) return false;
  return Chunk(png, "IEND", nullptr, 0);
}

}  // namespace

PngOptions RenderPacking() { return PngOptions{}; }

PngOptions ScreenPacking() {
  PngOptions options;
  options.filter = PngFilter::None;
  options.level = 6;
  options.bandRows = 0;
  options.threads = 1;
  options.chunkBytes = 0;
  return options;
}

PngWriter *PngBegin(int width, int height, const PngText &text, const PngOptions &options,
                    PngSink sink, std::string &error) {
  if (width < 1 || height < 1 || width > (1 << 30) / 3 || options.level < 0 || options.level > 9) {
    error = "a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels cannot be written";
    return nullptr;
  }
  auto png = std::make_unique<PngWriter>();
  png->options = options;
  png->sink = std::move(sink);
  png->width = width;
  png->height = height;
  png->rowBytes = 3 * static_cast<size_t>(width);
  if (!Header(*png, text)) {
    error = png->error;
    return nullptr;
  }
  StartPackers(*png);
  return png.release();
}

bool PngRow(PngWriter *png, const uint8_t *rgb) {
  if (png->failed) return false;
  if (png->rowsGiven == png->height) return Fail(*png, "more rows than the image's height");
  try {
    if (!png->filling) png->filling = NewBand(*png);
    std::copy_n(rgb, png->rowBytes, png->filling->pixels.get() + png->rowBytes * png->filled);
    png->filled++;
    png->rowsGiven++;
    return png->filled < png->filling->rows || HandOver(*png);
  } catch (const std::bad_alloc &) {
    return Fail(*png, "out of memory");
  }
}

bool PngEnd(PngWriter *png, std::string &error) {
  std::unique_ptr<PngWriter> owned(png);
  bool whole = false;
  try {
    whole = !png->failed && Finish(*png);
  } catch (const std::bad_alloc &) {
    Fail(*png, "out of memory");
  }
  StopPackers(*png);
  if (!whole) error = png->error;
  return whole;
}
