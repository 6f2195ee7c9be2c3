// The composed screen as a picture file: 24-bit BMP, or PNG (8-bit RGB), by the
// name's ending. Written beside the target and renamed over it when complete.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "internal.h"
#include "png_pack.h"

namespace host {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes &out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Put32BigEndian(Bytes &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

Bytes EncodeBmp(const std::vector<uint32_t> &pixels, int width, int height) {
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  Bytes out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  Put32(out, static_cast<uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = height - 1; y >= 0; --y) {  // bottom row first
    size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = pixels[static_cast<size_t>(y) * width + x];
      out.push_back(rgb & 0xFF);
      out.push_back((rgb >> 8) & 0xFF);
      out.push_back((rgb >> 16) & 0xFF);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

void PngChunk(Bytes &out, const char *type, const Bytes &data) {
  Put32BigEndian(out, static_cast<uint32_t>(data.size()));
  size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32BigEndian(out, ChunkCrc(out.data() + typeAt, 4 + data.size()));
}

bool EncodePng(const std::vector<uint32_t> &pixels, int width, int height, Bytes &out) {
  Bytes raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      uint32_t rgb = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back((rgb >> 16) & 0xFF);
      raw.push_back((rgb >> 8) & 0xFF);
      raw.push_back(rgb & 0xFF);
    }
  }
  Bytes packed;
  if (!ZlibStream(raw, packed)) return false;
  Bytes header;
  Put32BigEndian(header, static_cast<uint32_t>(width));
  Put32BigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(signature, signature + sizeof signature);
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return true;
}

std::string Ending(const std::string &path) {
  size_t dot = path.rfind('.');
  std::string ending = dot == std::string::npos ? "" : path.substr(dot + 1);
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending;
}

bool WriteWhole(const std::string &path, const Bytes &bytes, std::string &error) {
  std::string fresh = path + ".part";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      std::remove(fresh.c_str());
      return false;
    }
  }
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool Screenshot(const std::string &path, std::string &error) {
  const std::string ending = Ending(path);
  if (ending != "bmp" && ending != "png") {
    error = "a screenshot is a .bmp or .png file, not " + path;
    return false;
  }
  std::vector<uint32_t> pixels;
  ComposeScreen(pixels);
  FrameTaken();
  const int width = ScreenWidth(), height = ScreenHeight();
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    error = "there is no screen to take a picture of";
    return false;
  }
  Bytes bytes;
  if (ending == "bmp") {
    bytes = EncodeBmp(pixels, width, height);
  } else if (!EncodePng(pixels, width, height, bytes)) {
    error = "cannot compress the picture for " + path;
    return false;
  }
  return WriteWhole(path, bytes, error);
}

}  // namespace host
