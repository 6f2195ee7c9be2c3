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
  // The band being filled (one of bands), and the row before the next band.
  PngBand *filling = nullptr;
  std::unique_ptr<uint8_t[]> above;
  // Bands begun, oldest first, until they are sent on; a thread takes a band
  // as soon as it begins and packs its rows as they come.
  std::mutex lock;
  std::condition_variable changed;  // a band begun or packed, or the end
  std::condition_variable rowCame;  // for a thread that waits for its band's rows
  bool rowWanted = false;
  std::deque<std::unique_ptr<PngBand>> bands;
  size_t next = 0;    // the first of bands no thread has taken
  size_t unsent = 0;  // pixel bytes of bands
  bool stopping = false;
  std::vector<std::thread> threads;
  // The pixels of bands packed, for the next bands to fill: pages already in
  // memory fill several times faster than fresh ones.
  std::vector<std::unique_ptr<uint8_t[]>> spare;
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

// Packs a band, each row once it is in; its pixels are then spare.
void PackNow(PngWriter &png, PngBand &band) {
  PackBand(png.options, band, [&](int row) {
    std::unique_lock<std::mutex> hold(png.lock);
    while (band.ready <= row && !png.stopping) {
      png.rowWanted = true;
      png.rowCame.wait(hold);
    }
    return band.ready > row;
  });
  band.above.reset();
  std::lock_guard<std::mutex> hold(png.lock);
  png.spare.push_back(std::move(band.pixels));
  band.done = true;
}

void Packer(PngWriter *png) {
  std::unique_lock<std::mutex> hold(png->lock);
  for (;;) {
    png->changed.wait(hold, [&] { return png->stopping || png->next < png->bands.size(); });
    if (png->stopping) return;
    PngBand *band = png->bands[png->next++].get();
    hold.unlock();
    PackNow(*png, *band);
    png->changed.notify_all();
    hold.lock();
  }
}

// Sends on the oldest bands that are packed, waiting for them until at most keep
// pixel bytes of bands are left unsent.
bool SendPacked(PngWriter &png, size_t keep) {
  std::unique_lock<std::mutex> hold(png.lock);
  while (!png.bands.empty()) {
    if (!png.bands.front()->done) {
      if (png.unsent <= keep) break;
      png.changed.wait(hold);
      continue;
    }
    std::unique_ptr<PngBand> band = std::move(png.bands.front());
    png.bands.pop_front();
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
  png.rowCame.notify_all();
  for (std::thread &thread : png.threads) thread.join();
  png.threads.clear();
}

// The next band, once the bands before it leave room, handed to the threads.
bool BeginBand(PngWriter &png) {
  auto band = std::make_unique<PngBand>();
  const int rows = png.options.bandRows > 0 ? png.options.bandRows : png.height;
  band->rows = std::min(rows, png.height - png.rowsGiven);
  band->rowBytes = png.rowBytes;
  band->last = png.rowsGiven + band->rows == png.height;
  band->above = std::move(png.above);
  const size_t bytes = BandBytes(*band);
  const size_t keep = png.options.memory >= 2 * bytes ? png.options.memory - bytes : bytes;
  if (!SendPacked(png, keep)) return false;
  {
    // Every band is of one size but the last, whose rows fit a spare one too.
    std::lock_guard<std::mutex> hold(png.lock);
    if (!png.spare.empty()) {
      band->pixels = std::move(png.spare.back());
      png.spare.pop_back();
    }
  }
  if (!band->pixels) band->pixels.reset(new uint8_t[bytes]);
  png.filling = band.get();
  {
    std::lock_guard<std::mutex> hold(png.lock);
    png.bands.push_back(std::move(band));
    png.unsent += bytes;
    // Without threads the caller packs the band once it is full.
    if (png.threads.empty()) png.next++;
  }
  png.changed.notify_all();
  return true;
}

// A row is in: the band's thread may pack it. A band's last row is kept for the
// next band's filter first, since the thread may be done with the band at once.
bool RowIn(PngWriter &png) {
  PngBand &band = *png.filling;
  const bool full = band.ready + 1 == band.rows;
  if (full && png.options.filter == PngFilter::Up && !band.last) {
    png.above.reset(new uint8_t[png.rowBytes]);
    std::copy_n(band.pixels.get() + BandBytes(band) - png.rowBytes, png.rowBytes, png.above.get());
  }
  bool wanted;
  {
    std::lock_guard<std::mutex> hold(png.lock);
    band.ready++;
    wanted = png.rowWanted;
    png.rowWanted = false;
  }
  // Only the thread of the band being filled ever waits for rows.
  if (wanted) png.rowCame.notify_all();
  if (!full) return true;
  png.filling = nullptr;
  if (png.threads.empty()) PackNow(png, band);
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

uint8_t *PngRowPlace(PngWriter *png) {
  if (png->failed || png->rowsGiven == png->height) return nullptr;
  try {
    if (!png->filling && !BeginBand(*png)) return nullptr;
  } catch (const std::bad_alloc &) {
    Fail(*png, "out of memory");
    return nullptr;
  }
  PngBand &band = *png->filling;
  return band.pixels.get() + png->rowBytes * band.ready;
}

bool PngRow(PngWriter *png, const uint8_t *rgb) {
  if (png->rowsGiven == png->height) return Fail(*png, "more rows than the image's height");
  uint8_t *place = PngRowPlace(png);
  if (!place) return false;
  if (place != rgb) std::copy_n(rgb, png->rowBytes, place);
  png->rowsGiven++;
  try {
    return RowIn(*png);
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
