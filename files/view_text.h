// The view a PNG shows, kept in its text chunks, so that the picture can be
// drawn again from the file alone (at its size or another): for the explorer's
// PNG saves and for the renders, which also read it back.
//
//   "Orvi origin"          the pixel position of 0 + 0i, exact to the last bit
//   "Orvi centre"          the point at the centre pixel (width / 2, height / 2)
//   "Orvi magnification"   pixels per unit
//   "Orvi count"           the maximum count
//   "Orvi power"           the integer part of the power
//   "Orvi power fraction"  its fraction, when there is one
//   "Orvi palette"         the Palette steps from the start (true colour)
//   "Orvi screen depth"    the depth of the screen it was drawn for
//   "Orvi supersample"     the pixels' supersampling
//   "Orvi colouring"       "smooth" when the colours lie between the counts'
//                          (none: the table's colour of each count)
//   "Orvi deep centre"     a view held deep (deep/centre.h): the point at the
//   "Orvi deep             centre pixel and the magnification, decimal with
//    magnification"        every digit the view needs, of which the doubles
//                          above are the nearest, or past 2^1000 pixels a
//                          unit a stand-in (deep/centre.h StandInFactor)
//                          that only names it (none: the doubles' own view)
#pragma once
#include <cstdint>
#include <string>

#include "deep/centre.h"
#include "formats/png.h"

struct PictureView {
  double xCenter = 0, yCenter = 0, factor = 128;  // XCenter, YCenter, Factor
  double centreX = 0, centreY = 0;                // the centre pixel (HWidth, HHeight)
  int32_t count = 32;
  int16_t power = 2;
  double powerF = 0;
  int palette = 0, depth = 24, supersample = 1;
  bool smooth = false;
  DeepCentre deep{};  // as the chunks give it: read and checked by its user
};

PngText ViewChunks(const PictureView &view);
// The view of a PNG of width x height from its chunks; false with the reason
// when they hold none ("holds no view of orvi's") or one out of range (the value
// named).
bool ReadViewChunks(const PngText &text, int width, int height, PictureView &view,
                    std::string &why);
// Whether depth is one a screen can have: 4 to 8 (pens), 15, 16, 24 or 32.
bool ScreenDepthValid(int depth);
