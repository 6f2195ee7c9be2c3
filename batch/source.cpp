/*
 * Turns a parameter file, a PNG or a job's centre and magnification into a Source, the frame and
 * drawing settings that a render starts from. ReadSource picks the reader by the file's first
 * bytes; CentreSource builds the same structure without a file. Both clear the Source first, fill
 * its frame in place and add notes for what was changed but is no error. ViewText goes the other
 * way, from a drawn frame back to PNG text chunks.
 */
#include "batch/source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "dos.h"

#include "deep/view.h"
#include "files/deep_parm.h"
#include "files/prm.h"
#include "shared/precision.h"
#include "shared/view.h"

namespace {

// Up to count bytes of the open file; -1 on an error.
long ReadSome(BPTR file, uint8_t *bytes, size_t count) {
  // The cap of 1 MiB keeps count within int32_t, so a large request can return fewer bytes than
  // asked.
  const int32_t n = static_cast<int32_t>(std::min<size_t>(count, 1 << 20));
  return Read(file, bytes, n);
}

// Reads the last error, so it has to run before another file call can replace it.
std::string Reason() { return IoErrText(IoErr()); }

// A window's centre pixel is a whole number from 0 to the largest screen's half.
double WindowCentre(double centre, const char *axis, Source &source) {
  // NaN and infinities become 0 before the clamp. 320.4 gives 320 and -3 gives 0, each with a
  // note; NaN gets one too, as it equals nothing.
  const double taken = std::isfinite(centre) ? std::clamp(std::round(centre), 0.0, 16384.0) : 0;
  if (taken != centre)
    source.notes.push_back(std::string("its centre ") + axis + " " + std::to_string(centre) +
                           " is no window's: taken as " + std::to_string(taken));
  return taken;
}

// The view held deep beside a parameter file (NAME.deep beside NAME.prm, as
// Save Parm writes Mand.deep beside Mand.prm) when it belongs to its bytes:
// text, from files/deep_parm.h's DeepParmView.
void TakeDeep(const std::string &text, const std::string &why, const std::string &beside,
              Source &source) {
  // The frame's doubles and window centre must be set already: the deep centre is worked out from
  // them.
  Frame &f = source.frame;
  const DoublesView doubles{f.xCenter, f.yCenter, f.factor};
  if (!text.empty() && DeepViewKeep(text, doubles))
    DeepViewCentre(doubles, f.centreX, f.centreY, f.deep.re, f.deep.im, f.deep.mag);
  else if (!text.empty() || !why.empty())
    source.notes.push_back(beside + " " + (why.empty() ? "is damaged" : why) +
                           ": the view is the doubles' alone");
}

bool ReadPrmFile(BPTR file, const std::string &path, Source &source, std::string &error) {
  // Zeroed, so that the bytes a short file lacks decode as 0.
  uint8_t bytes[PrmSize] = {};
  // Reads may come in pieces; n ends at 0 for the end of the file and below 0 for an error.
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
  // The values as the file has them, compared below with those the view takes.
  int32_t count = 0;
  int16_t power = 0;
  std::string why;
  const std::string beside = std::filesystem::path(path).replace_extension(".deep").string();
  const std::string deep = DeepParmView(beside.c_str(), bytes, PrmSize, why);
  // A view that does not stand alone in its doubles is accepted only when deep text was found for
  // it.
  if (!DecodePrm(bytes, view, &count, &power) ||
      (deep.empty() && !ViewStandsAlone(view.xCenter, view.yCenter, view.factor))) {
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
  TakeDeep(deep, why, beside, source);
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
  // Taken out before CopyView, so that f.deep is filled only by ReadDeepCentre below, which can
  // refuse it.
  const DeepCentre deep = view.deep;
  view.deep = {};
  CopyView(f, view);
  f.centreX = view.centreX;
  f.centreY = view.centreY;
  source.palette = view.palette;
  source.depth = view.depth;
  source.supersample = view.supersample;
  source.smooth = view.smooth;
  if (deep.Held() && !ReadDeepCentre(deep.re, deep.im, deep.mag, f.deep, why)) {
    error = path + " holds a deep view of orvi's that is not one: " + why;
    return false;
  }
  return true;
}

}  // namespace

bool CentreSource(const RenderJob &job, Source &source, std::string &error) {
  source = Source{};
  Frame &f = source.frame;
  f.width = job.width;
  f.height = job.height;
  // Whole pixels: a width of 641 gives column 320.
  f.centreX = job.width >> 1;
  f.centreY = job.height >> 1;
  f.count = job.count ? job.count : CentreCount;
  f.power = static_cast<int16_t>(job.power ? job.power : 2);
  f.powerF = job.powerF;
  if (!ReadDeepCentre(job.centreRe, job.centreIm, job.magnification, f.deep, error)) return false;
  // Needs the window centre set above, and gives the doubles that the check below uses.
  CentreDoubles(f.deep, f.centreX, f.centreY, f.xCenter, f.yCenter, f.factor);
  const bool drawnDeep = f.powerF == 0 && f.power >= 2 && f.power <= 7;
  // The arguments are the point at the window's centre and the step of one pixel: centreX 320,
  // xCenter 420 and factor 200 give -0.5 and 0.005. A failure only adds a note.
  if (!drawnDeep && !DoublesHold((f.centreX - f.xCenter) / f.factor,
                                 (f.centreY - f.yCenter) / f.factor, 1 / f.factor)) {
    char power[32];
    std::snprintf(power, sizeof power, "%.10g", f.power + f.powerF);
    source.notes.push_back(std::string("the power ") + power +
                           " is drawn in doubles, which do not hold the picture at this "
                           "magnification (the powers 2 to 7 are drawn deep)");
  }
  return true;
}

bool ReadSource(const std::string &path, Source &source, std::string &error) {
  source = Source{};
  // The platform's reads refuse named pipes and devices by name, without waiting.
  const BPTR file = Open(path.c_str(), MODE_OLDFILE);
  if (!file) {
    error = "cannot open " + path + ": " + Reason();
    return false;
  }
  uint8_t signature[4] = {};
  // A file under 4 bytes, even an empty one, goes to the parameter reader.
  const int32_t got = Read(file, signature, 4);
  const bool png = got == 4 && signature[0] == 0x89 && signature[1] == 'P' &&
                   signature[2] == 'N' && signature[3] == 'G';
  bool read = false;
  // Both readers start at byte 0, hence the seek back. After a failed read it is skipped, so
  // Reason still tells of the read.
  if (got < 0 || Seek(file, 0, OFFSET_BEGINNING) < 0)
    error = "cannot read " + path + ": " + Reason();
  else
    read = png ? ReadPngFile(file, path, source, error) : ReadPrmFile(file, path, source, error);
  Close(file);
  return read;
}

PngText ViewText(const Frame &frame, const Source &drawn) {
  PictureView view;
  CopyView(view, frame);
  // The window centre is copied by hand beside CopyView, as in ReadPngFile.
  view.centreX = frame.centreX;
  view.centreY = frame.centreY;
  view.palette = drawn.palette;
  view.depth = drawn.depth;
  view.supersample = drawn.supersample;
  view.smooth = drawn.smooth;
  return ViewChunks(view);
}
