// Renders of deep views checked against brute force in MPFR (deep_brute.h):
// the view that a PNG's text chunks name, and how many of its pixels have
// the colour of brute force's count, counted over the pixels whose count
// brute force settles (the same at two precisions: a pixel whose orbit
// passes close to a repelling point needs more bits than its
// magnification's). The PNG is decoded by ImageMagick, independently of the
// program's own reader. For the deep render tests and tests/deep_check.
//
//   const std::vector<uint32_t> colours = CountColours();
//   const PngAgreement a = AgreeWithBrute("f00012.png", colours.data());
//   if (!a.problem.empty() || a.Share() < 0.995) ...
#pragma once
#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "machine.h"

#include "deep/centre.h"
#include "formats/png.h"
#include "image/image.h"
#include "palette/palette.h"
#include "tests/deep_brute.h"

inline std::string CommandOutput(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

// The PNG's text chunks, and its size.
inline PngText PngChunks(const std::string &path, int *width = nullptr, int *height = nullptr) {
  std::ifstream in(path, std::ios::binary);
  PngText text;
  int w = 0, h = 0;
  std::string error;
  PngReadText(
      [&](uint8_t *bytes, size_t count) {
        in.read(reinterpret_cast<char *>(bytes), static_cast<std::streamsize>(count));
        return static_cast<long>(in.gcount());
      },
      w, h, text, error);
  if (width) *width = w;
  if (height) *height = h;
  return text;
}

// The view an image of width x height whose chunks are text names: its
// deep view, else the one its doubles show.
inline DeepTestView NamedView(const PngText &text, int width, int height) {
  DeepTestView v{};
  v.count = std::stoi(text.at("Orvi count"));
  v.power = std::stoi(text.at("Orvi power"));
  v.width = width;
  v.height = height;
  if (text.count("Orvi deep centre")) {
    const std::string &centre = text.at("Orvi deep centre");
    v.re = centre.substr(0, centre.find(' '));
    v.im = centre.substr(centre.find(' ') + 1);
    v.mag = text.at("Orvi deep magnification");
    return v;
  }
  double x = 0, y = 0;
  std::sscanf(text.at("Orvi origin").c_str(), "%lf %lf", &x, &y);
  const DeepCentre c =
      DoublesCentre(x, y, std::stod(text.at("Orvi magnification")), width / 2, height / 2);
  v.re = c.re;
  v.im = c.im;
  v.mag = c.mag;
  return v;
}

// The binary exponent of a magnification, at least 0.
inline long MagnitudeBits(const std::string &mag) {
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_set_str(m, mag.c_str(), 10, MPFR_RNDN);
  const long e = std::max<long>(mpfr_get_exp(m), 0);
  mpfr_clear(m);
  return e;
}

// A magnification to read: its first digits and its exponent.
inline std::string ShortMagnification(const std::string &mag) {
  const size_t e = mag.find_first_of("eE");
  return e == std::string::npos ? mag.substr(0, 12)
                                : mag.substr(0, std::min<size_t>(e, 6)) + mag.substr(e);
}

// The colours of the counts on a true-colour screen of the first palette,
// as renders draw them by default.
inline std::vector<uint32_t> CountColours() {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = 640;
  options.screenHeight = 480;
  options.screenDepth = 24;
  options.endSignals = false;
  std::string error;
  std::vector<uint32_t> colours;
  if (!host::MachineStart(options, error)) return colours;
  if (PrepareImage(ImageView{}, error)) colours.assign(ColorTable32, ColorTable32 + 65536);
  EndImages();
  host::MachineStop();
  return colours;
}

struct PngAgreement {
  std::string view;     // the magnification named
  size_t checked = 0;   // pixels brute force computed
  size_t settled = 0;   // of them, those of one count at both precisions
  size_t agree = 0;     // of those, the pixels of that count's colour
  std::string problem;  // not empty: the image could not be checked
  double Share() const { return settled ? static_cast<double>(agree) / settled : 0; }
};

// Every row, or every everyRow-th, of the PNG at path against brute force.
inline PngAgreement AgreeWithBrute(const std::string &path, const uint32_t *colours,
                                   int32_t everyRow = 1) {
  PngAgreement a;
  int width = 0, height = 0;
  const PngText text = PngChunks(path, &width, &height);
  if (!text.count("Orvi count") || !text.count("Orvi power")) {
    a.problem = path + " names no view of orvi's";
    return a;
  }
  const DeepTestView v = NamedView(text, width, height);
  a.view = v.mag;
  const std::string rgb = CommandOutput("convert '" + path + "' rgb:-");
  const size_t pixels = static_cast<size_t>(width) * height;
  if (rgb.size() != 3 * pixels) {
    a.problem = path + ": ImageMagick decodes " + std::to_string(rgb.size()) + " bytes";
    return a;
  }
  const long bits = MagnitudeBits(v.mag) + 96;
  const std::vector<uint16_t> brute = BruteImage(v, bits, everyRow),
                              finer = BruteImage(v, bits + 512, everyRow);
  for (size_t p = 0; p < pixels; ++p) {
    if (p / static_cast<size_t>(width) % static_cast<size_t>(everyRow) != 0) continue;
    ++a.checked;
    if (brute[p] != finer[p]) continue;
    ++a.settled;
    const uint32_t c = colours[brute[p]];
    const auto *px = reinterpret_cast<const uint8_t *>(rgb.data()) + 3 * p;
    a.agree += px[0] == ((c >> 16) & 0xFF) && px[1] == ((c >> 8) & 0xFF) && px[2] == (c & 0xFF);
  }
  return a;
}
