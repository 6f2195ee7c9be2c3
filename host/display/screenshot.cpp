// The composed screen as a picture file: 24-bit BMP, or PNG (8-bit RGB), by the
// name's ending. Written beside the target and renamed over it when complete.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

#include "internal.h"

#include "formats/png.h"

namespace host {
namespace {

using Bytes = std::vector<uint8_t>;

// Values go out low byte first, as BMP headers need, whatever the host's own byte order. Put32
// builds on this, so 2835 (0x0B13) becomes 13 0B 00 00.
void Put16(Bytes &out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes &out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
Bytes EncodeBmp(const std::vector<uint32_t> &pixels, int width, int height) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes, and (15 + 3) &
  // ~3 gives 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  Bytes out;
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset at which
  // the pixels start.
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(width));
  // A positive height declares the rows bottom-up, so its sign and the direction of the row loop
  // must change together.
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
      // Blue comes first in a BMP pixel, the reverse of the order EncodePng puts in its rows.
      out.push_back(rgb & 0xFF);
      out.push_back((rgb >> 8) & 0xFF);
      out.push_back((rgb >> 16) & 0xFF);
    }
    out.resize(start + rowBytes, 0);
  }
  return out;
}

// The platform's screenshots are PNG files as the program's own are made.
bool EncodePng(const std::vector<uint32_t> &pixels, int width, int height, Bytes &out,
               std::string &error) {
  out.clear();
  bool shortage = false;
  // A shortage here is the writer's failed sink, not an exception through its
  // packing threads.
  auto keep = [&out, &shortage](const uint8_t *bytes, size_t count) {
    try {
      out.insert(out.end(), bytes, bytes + count);
    } catch (const std::bad_alloc &) {
      shortage = true;
    }
    return !shortage;
  };
  Bytes row(3 * static_cast<size_t>(width));  // before the writer, which must be ended
  PngWriter *png = PngBegin(width, height, {}, ScreenPacking(), keep, error);
  if (!png) return false;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = pixels[static_cast<size_t>(y) * width + x];
      row[3 * x] = (rgb >> 16) & 0xFF;
      row[3 * x + 1] = (rgb >> 8) & 0xFF;
      row[3 * x + 2] = rgb & 0xFF;
    }
    // Leaves the loop, not the function: PngEnd must still run to end the writer, and its result
    // decides success.
    if (!PngRow(png, row.data())) break;
  }
  if (PngEnd(png, error)) return true;
  // The sink can only answer false, so the flag carries the real cause and replaces the message
  // left by the writer.
  if (shortage) error = "out of memory";
  return false;
}

std::string Ending(const std::string &path) {
  // "a/Shot.PNG" gives "png". A name without a dot gives an empty ending and "a.b/shot" gives
  // "b/shot"; TakeScreenshot refuses both.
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
    // Closed before the test so that a failure to flush the last buffered bytes is seen too; the
    // destructor would swallow it.
    out.close();
    if (!out) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      std::remove(fresh.c_str());
      return false;
    }
  }
  if (std::rename(fresh.c_str(), path.c_str()) != 0) {
    // The message is built before the remove, which may change errno itself.
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(fresh.c_str());
    return false;
  }
  return true;
}

// The picture, encoded whole, then written beside its name and put in place.
bool TakeScreenshot(const std::string &path, std::string &error) {
  const std::string ending = Ending(path);
  if (ending != "bmp" && ending != "png") {
    error = "a screenshot is a .bmp or .png file, not " + path;
    return false;
  }
  std::vector<uint32_t> pixels;
  ComposeScreen(pixels);
  FrameTaken();
  const int width = ScreenWidth(), height = ScreenHeight();
  // Both encoders index pixels by y * width + x without a bounds check, so the size must match
  // exactly.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    error = "there is no screen to take a picture of";
    return false;
  }
  Bytes bytes;
  if (ending == "bmp") {
    bytes = EncodeBmp(pixels, width, height);
  } else if (!EncodePng(pixels, width, height, bytes, error)) {
    error = "cannot make the picture for " + path + ": " + error;
    return false;
  }
  return WriteWhole(path, bytes, error);
}

}  // namespace

// Turns running out of memory while composing or encoding into an ordinary false with a message,
// so callers have one way of failing to handle.
bool Screenshot(const std::string &path, std::string &error) {
  try {
    return TakeScreenshot(path, error);
  } catch (const std::bad_alloc &) {
    error = "not enough memory for the picture " + path;
    return false;
  }
}

}  // namespace host
