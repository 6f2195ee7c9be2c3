// PNG's zlib stream and checksum from the system's zlib.
#include <zlib.h>

#include "png_pack.h"

namespace host {

bool ZlibStream(const std::vector<uint8_t> &raw, std::vector<uint8_t> &out) {
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  out.resize(packedSize);
  if (compress2(out.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
    return false;
  out.resize(packedSize);
  return true;
}

uint32_t ChunkCrc(const uint8_t *bytes, size_t count) {
  return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(count)));
}

}  // namespace host
