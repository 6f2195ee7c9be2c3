// What a PNG file needs of zlib: the compressed stream of its pixel rows and the
// checksum of its chunks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// The zlib stream holding raw; false when it cannot be made.
bool ZlibStream(const std::vector<uint8_t> &raw, std::vector<uint8_t> &out);
// The CRC-32 of a chunk's type and data.
uint32_t ChunkCrc(const uint8_t *bytes, size_t count);

}  // namespace host
