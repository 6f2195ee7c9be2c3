#include "batch/source.h"

#include <algorithm>
#include <cmath>

#include "files/prm.h"
#include "dos.h"

namespace {

// Up to count bytes of the open file; -1 on an error.
long ReadSome(BPTR file, uint8_t *bytes, size_t count) {
  const int32_t n = static_cast<int32_t>(std::min<size_t>(count, 1 << 20));
  return Read(file, bytes, n);
}

std::string Reason() { return IoErrText(IoErr()); }

// A window's centre pixel is a whole number from 0 to the largest screen's half.
double WindowCentre(double centre, const char *axis, Source &source) {
  const double taken = std::isfinite(centre) ? std::clamp(std::round(centre), 0.0, 16384.0) : 0;
  if (taken != centre)
    source.notes.push_back(std::string("its centre ") + axis + " " + std::to_string(centre) +
                           " is no window's: taken as " + std::to_string(taken));
  return taken;
}

bool ReadPrmFile(BPTR file, const std::string &path, Source &source, std::string &error) {
  uint8_t bytes[PrmSize] = {};
  int32_t got = 0, n = 1;
  while (got < PrmSize && (n = Read(file, bytes + got, PrmSize - got)) > 0) got += n;
  if (n < 0) {
    error = "cannot read " + path + ": " + Reason();
    return false;
  }
  uint8_t more;
  if (got == PrmSize && Read(file, &more, 1) == 1)
    source.notes.push_back("it is longer than 48 bytes: the first 48 are taken, as Load Parm does");
  if (got < PrmSize)
    source.notes.push_back("it has " + std::to_string(got) +
                           " of its 48 bytes: the rest are taken as 0, as Load Parm does");
  PrmView view;
  int32_t count = 0;
  int16_t power = 0;
  if (!DecodePrm(bytes, view, &count, &power)) {
    error = path + " holds no usable view";
    return false;
  }
  if (count != view.count)
    source.notes.push_back("its count " + std::to_string(count) + " is taken as " +
                           std::to_string(view.count) + ", as Load Parm does");
  if (power != view.power)
    source.notes.push_back("its power " + std::to_string(power) + " is taken as " +
                           std::to_string(view.power) + ", as Load Parm does");
  Frame &f = source.frame;
  f.xCenter = view.xCenter;
  f.yCenter = view.yCenter;
  f.factor = view.factor;
  f.count = view.count;
  f.power = view.power;
  f.centreX = WindowCentre(view.hWidth, "column", source);
  f.centreY = WindowCentre(view.hHeight, "row", source);
  return true;
}

bool ReadPngFile(BPTR file, const std::string &path, Source &source, std::string &error) {
  PngText text;
  Frame &f = source.frame;
  std::string why;
  const bool read = PngReadText(
      [file](uint8_t *bytes, size_t count) { return ReadSome(file, bytes, count); }, f.width,
      f.height, text, why);
  PictureView view;
  if (!read || !ReadViewChunks(text, f.width, f.height, view, why)) {
    error = path + " " + why;
    return false;
  }
  f.xCenter = view.xCenter;
  f.yCenter = view.yCenter;
  f.factor = view.factor;
  f.centreX = view.centreX;
  f.centreY = view.centreY;
  f.count = view.count;
  f.power = view.power;
  f.powerF = view.powerF;
  source.palette = view.palette;
  source.depth = view.depth;
  source.supersample = view.supersample;
  source.smooth = view.smooth;
  return true;
}

}  // namespace

bool ReadSource(const std::string &path, Source &source, std::string &error) {
  source = Source{};
  // The platform's reads refuse named pipes and devices by name, without waiting.
  const BPTR file = Open(path.c_str(), MODE_OLDFILE);
  if (!file) {
    error = "cannot open " + path + ": " + Reason();
    return false;
  }
  uint8_t signature[4] = {};
  const int32_t got = Read(file, signature, 4);
  const bool png = got == 4 && signature[0] == 0x89 && signature[1] == 'P' &&
                   signature[2] == 'N' && signature[3] == 'G';
  bool read = false;
  if (got < 0 || Seek(file, 0, OFFSET_BEGINNING) < 0)
    error = "cannot read " + path + ": " + Reason();
  else
    read = png ? ReadPngFile(file, path, source, error) : ReadPrmFile(file, path, source, error);
  Close(file);
  return read;
}

PngText ViewText(const Frame &frame, const Source &drawn) {
  PictureView view;
  view.xCenter = frame.xCenter;
  view.yCenter = frame.yCenter;
  view.factor = frame.factor;
  view.centreX = frame.centreX;
  view.centreY = frame.centreY;
  view.count = frame.count;
  view.power = frame.power;
  view.powerF = frame.powerF;
  view.palette = drawn.palette;
  view.depth = drawn.depth;
  view.supersample = drawn.supersample;
  view.smooth = drawn.smooth;
  return ViewChunks(view);
}
