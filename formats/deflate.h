// The zlib stream of a PNG's pixel data, a band of rows at a time, and the
// checksum of its chunks: from the system's zlib (deflate.cpp), or in stored
// blocks where there is none (deflate_stored.cpp, the browser build).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "formats/png.h"

// One band of rows, packed apart from the others. The bands of an image follow
// one another in one stream: each but the last ends on a byte boundary with its
// blocks closed, the last ends the stream.
struct PngBand {
  int rows = 0;
  size_t rowBytes = 0;                // 3 * width
  std::unique_ptr<uint8_t[]> pixels;  // rows * rowBytes, not zeroed
  std::unique_ptr<uint8_t[]> above;   // the row before the band's first (Up), else null
  bool last = false;
  // The rows that are in, and whether the band is packed (the writer's lock).
  int ready = 0;
  bool done = false;
  // Out: the packed bytes, the checksum of the filtered bytes and their count.
  std::unique_ptr<uint8_t[]> packed;
  size_t packedSize = 0;
  uint32_t adler = 1;
  uint64_t filtered = 0;
  bool good = false;
};

// Packs the band as options say, each row once rowIn(row) says it is there
// (false: the band is given up); good tells whether it could.
void PackBand(const PngOptions &options, PngBand &band, const std::function<bool(int)> &rowIn);
// The stream's first two bytes for a level.
void StreamHeader(int level, uint8_t out[2]);
// The checksum of the bytes of a and then of count bytes of checksum b.
uint32_t AdlerJoin(uint32_t a, uint32_t b, uint64_t count);
// The CRC-32 of a chunk's type and data, continued from crc (0 to begin).
uint32_t ChunkCrc(uint32_t crc, const uint8_t *bytes, size_t count);
