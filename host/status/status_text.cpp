// The status line's texts.
#include "status_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace host {
namespace {

// Reads four bytes, lowest first; the caller makes sure at + 3 is inside b. The top byte is
// widened before its shift, since as an int a value of 0x80 or more would run into the sign bit.
uint32_t Little(const std::vector<unsigned char> &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

unsigned Big16(const std::vector<unsigned char> &b, size_t at) { return b[at] << 8 | b[at + 1]; }

// Width and height from a picture's header; false for anything else.
bool PictureSize(const std::string &path, long &width, long &height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> head(64);
  in.read(reinterpret_cast<char *>(head.data()), static_cast<std::streamsize>(head.size()));
  // A short file leaves fewer bytes and one that can't be opened leaves none, so the size tests
  // below guard every index.
  head.resize(static_cast<size_t>(in.gcount()));
  if (head.size() >= 26 && head[0] == 'B' && head[1] == 'M') {
    width = static_cast<int32_t>(Little(head, 18));
    // A BMP stored top row first has a negative height: -729 is shown as 729.
    height = std::labs(static_cast<int32_t>(Little(head, 22)));
    return true;
  }
  if (head.size() >= 24 && std::memcmp(head.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    // PNG puts its IHDR chunk first, so the width is at byte 16 and the height at 20, high byte
    // first.
    width = static_cast<long>(Big16(head, 16) << 16 | Big16(head, 18));
    height = static_cast<long>(Big16(head, 20) << 16 | Big16(head, 22));
    return true;
  }
  if (head.size() < 12 || std::memcmp(head.data(), "FORM", 4) != 0 ||
      std::memcmp(head.data() + 8, "ILBM", 4) != 0)
    return false;
  // Looks at every offset instead of stepping by chunk lengths; a BMHD beyond the 64 bytes read
  // gives no size. Its data follow the 4-byte name and 4-byte length, hence at + 8.
  for (size_t at = 12; at + 12 <= head.size(); ++at) {
    if (std::memcmp(head.data() + at, "BMHD", 4) != 0) continue;
    width = Big16(head, at + 8);
    height = Big16(head, at + 10);
    return true;
  }
  return false;
}

}  // namespace

std::string DrawingText(int line, int lines, double seconds) {
  char text[96];
  std::snprintf(text, sizeof text, "Drawing line %d of %d, %.1f s", line, lines, seconds);
  return text;
}

std::string DoneText(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "Image complete in %.1f s", seconds);
  return text;
}

std::string FactsText(double power, int count, double magnification) {
  char scale[32];
  std::snprintf(scale, sizeof scale, std::fabs(magnification) < 1e6 ? "%.0f" : "%.3g",
                magnification);
  return FactsText(power, count, std::string(scale));
}

std::string FactsText(double power, int count, const std::string &scale) {
  // stoi drops the plus sign and leading zeros: "+09" becomes 9, "+1000" becomes 1000. It throws
  // if no number follows the e.
  std::string shown = scale;
  // "2.15e+09" reads as "2.15e9"
  if (size_t e = shown.find('e'); e != std::string::npos)
    shown = shown.substr(0, e + 1) + std::to_string(std::stoi(shown.substr(e + 1)));
  char text[96];
  std::snprintf(text, sizeof text, "power %.15g, count %d, magnification %s", power, count,
                shown.c_str());
  return text;
}

std::string SavedText(const std::string &path, bool download) {
  namespace fs = std::filesystem;
  std::error_code failure;
  // With the error code, a failure here doesn't throw.
  fs::path full = fs::absolute(path, failure).lexically_normal();
  std::string text = "Saved " + full.filename().string();
  long width = 0, height = 0;
  if (PictureSize(path, width, height))
    text += " (" + std::to_string(width) + " x " + std::to_string(height) + ")";
  return text + (download ? ": offered as a download" : " in " + full.parent_path().string());
}

}  // namespace host
