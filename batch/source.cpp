#include "batch/source.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shared/view.h"

namespace {

const char kOrigin[] = "Orvi origin", kCentre[] = "Orvi centre",
           kMagnification[] = "Orvi magnification", kCount[] = "Orvi count",
           kPower[] = "Orvi power", kPalette[] = "Orvi palette", kDepth[] = "Orvi screen depth",
           kSupersample[] = "Orvi supersample";

std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);  // 17 digits give the double back
  return text;
}

bool ReadPrmFile(const std::string &path, Source &source, std::string &error) {
  std::ifstream in(path, std::ios::binary);
  uint8_t bytes[49] = {};
  in.read(reinterpret_cast<char *>(bytes), sizeof bytes);
  if (!in.is_open() || in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  if (in.gcount() != 48) {
    error = path + " is not a parameter file: it has " + (in.gcount() > 48 ? "more" : "fewer") +
            " than 48 bytes";
    return false;
  }
  if (!FrameFromPrm(bytes, source.frame, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The numbers of one text chunk, all of them, or false.
template <typename... T>
bool Values(const PngText &text, const char *key, T &...values) {
  auto it = text.find(key);
  if (it == text.end()) return false;
  std::istringstream in(it->second);
  ((in >> values), ...);
  return !in.fail() && (in >> std::ws).eof();
}

bool ReadPngFile(const std::string &path, Source &source, std::string &error) {
  PngText text;
  Frame &f = source.frame;
  if (!ReadPngText(path, f.width, f.height, text, error)) {
    error = path + " " + error;
    return false;
  }
  int power = 0;
  if (!Values(text, kOrigin, f.xCenter, f.yCenter) || !Values(text, kMagnification, f.factor) ||
      !Values(text, kCount, f.count) || !Values(text, kPower, power) ||
      !Values(text, kPalette, source.palette) || !Values(text, kDepth, source.depth) ||
      !Values(text, kSupersample, source.supersample)) {
    error = path + " holds no view of orvi's (its text chunks)";
    return false;
  }
  f.power = static_cast<int16_t>(power);
  f.centreX = f.width >> 1;
  f.centreY = f.height >> 1;
  if (!UsableView(f.xCenter, f.yCenter, f.factor) || f.count < 8 || f.count > 65535 || power < 1 ||
      power > 99 || source.palette < 0 || source.palette > 5 || source.supersample < 1 ||
      source.supersample > 4) {
    error = path + " holds a view of orvi's with values out of range";
    return false;
  }
  return true;
}

bool IsPng(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  char signature[4] = {};
  in.read(signature, 4);
  return in.gcount() == 4 && std::string(signature, 4) == "\x89PNG";
}

}  // namespace

bool ReadSource(const std::string &path, Source &source, std::string &error) {
  source = Source{};
  if (!std::ifstream(path).is_open()) {
    error = "cannot open " + path + " (is the name right?)";
    return false;
  }
  return IsPng(path) ? ReadPngFile(path, source, error) : ReadPrmFile(path, source, error);
}

PngText ViewText(const Frame &frame, const Source &drawn) {
  const double dx = 1 / frame.factor;
  return {
      {"Software", "orvi " ORVI_VERSION},
      {kOrigin, Exact(frame.xCenter) + " " + Exact(frame.yCenter)},
      {kCentre, Exact((frame.centreX - frame.xCenter) / frame.factor) + " " +
                    Exact((frame.centreY - frame.yCenter) * dx)},
      {kMagnification, Exact(frame.factor)},
      {kCount, std::to_string(frame.count)},
      {kPower, std::to_string(frame.power)},
      {kPalette, std::to_string(drawn.palette)},
      {kDepth, std::to_string(drawn.depth)},
      {kSupersample, std::to_string(drawn.supersample)},
  };
}
