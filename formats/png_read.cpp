// The size and text chunks of a PNG: the chunks before its pixel data, each
// checked against its checksum.
#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/deflate.h"
#include "formats/png.h"

namespace {

// More than any text a view needs, and bounded, so a damaged length is refused
// rather than allocated.
constexpr uint32_t kMostChunkBytes = 1 << 20;
constexpr int kMostChunks = 1000;

uint32_t Get32(const uint8_t *p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Exactly count bytes, or false.
bool ReadAll(const PngReader &read, uint8_t *bytes, size_t count) {
  while (count > 0) {
    const long got = read(bytes, count);
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

struct Chunk {
  char type[5] = {};
  std::vector<uint8_t> data;
};

// The next chunk whole (for the pixel data, only its type); false with the reason.
bool NextChunk(const PngReader &read, Chunk &chunk, std::string &error) {
  uint8_t head[8];
  if (!ReadAll(read, head, 8)) {
    error = "is cut short";
    return false;
  }
  const uint32_t length = Get32(head);
  std::memcpy(chunk.type, head + 4, 4);
  if (std::strcmp(chunk.type, "IDAT") == 0) return true;
  if (length > kMostChunkBytes) {
    error = "is damaged: a chunk before the pixels claims " + std::to_string(length) + " bytes";
    return false;
  }
  chunk.data.resize(length);
  uint8_t crc[4];
  if (!ReadAll(read, chunk.data.data(), length) || !ReadAll(read, crc, 4)) {
    error = "is cut short";
    return false;
  }
  if (ChunkCrc(ChunkCrc(0, head + 4, 4), chunk.data.data(), length) != Get32(crc)) {
    error = std::string("is damaged: the checksum of its ") + chunk.type + " chunk is wrong";
    return false;
  }
  return true;
}

bool TakeHeader(const Chunk &chunk, int &width, int &height, std::string &error) {
  if (std::strcmp(chunk.type, "IHDR") != 0 || chunk.data.size() != 13) {
    error = "is damaged: it does not begin with its header";
    return false;
  }
  const uint32_t w = Get32(chunk.data.data()), h = Get32(chunk.data.data() + 4);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
    error = "is damaged: its size is " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

void TakeText(const Chunk &chunk, PngText &text) {
  const auto end = chunk.data.end();
  const auto zero = std::find(chunk.data.begin(), end, uint8_t{0});
  if (zero == end) return;  // no keyword: not a text chunk a reader can use
  text[std::string(chunk.data.begin(), zero)] = std::string(zero + 1, end);
}

}  // namespace

bool PngReadText(const PngReader &read, int &width, int &height, PngText &text,
                 std::string &error) {
  static const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t first[8];
  if (!ReadAll(read, first, 8) || std::memcmp(first, signature, 8) != 0) {
    error = "is not a PNG file";
    return false;
  }
  text.clear();
  Chunk chunk;
  if (!NextChunk(read, chunk, error) || !TakeHeader(chunk, width, height, error)) return false;
  for (int n = 0; n < kMostChunks; n++) {
    if (!NextChunk(read, chunk, error)) return false;
    if (std::strcmp(chunk.type, "IDAT") == 0) return true;
    if (std::strcmp(chunk.type, "IEND") == 0) break;
    if (std::strcmp(chunk.type, "tEXt") == 0) TakeText(chunk, text);
  }
  error = "is damaged: it has no pixel data";
  return false;
}
