// Images of the program for callers: a view in, rows of pixels out, drawn by
// the program's own kernels, dispatch, pixel output and colour tables on the
// headless machine, with no window, no script and no file between.
//
//   ImageView view;                      // where, how deep, which power and colours
//   view.xCenter = 161; view.yCenter = 125; view.factor = 128;
//   ImageSettings settings{1024, 768};
//   std::string error;
//   bool drawn = DrawImage(view, settings, [&](const ImageRow &row) {
//     return fwrite(row.rgb, 3, 1024, out) == 1024;   // false stops the image
//   }, error);
//   EndImages();                         // once, when no more images are wanted
//
// The rows come top row first, each once, each computed on every processor the
// kernels use (the rows after it are computed while the caller takes it).
// Nothing of the image's size is kept: a row's memory is the caller's only while
// the sink runs.
//
// The pixels are the window's: an image of the window's view and size has the
// bits of the window's image on a screen of the view's depth (its pens and
// palette on palette screens, its colours on true-colour ones, held to the
// screen's bits on 15- and 16-bit screens), since both go through the same
// driver of the kernels (ImageBegins, ComputeLine in core/render.h).
//
// The images are drawn for the default public screen of the machine the caller
// runs (host/run/machine.h: headless, with its end signals left to the caller,
// a screen of the view's depth, 640 x 480 as the explorer's smallest); the first
// image takes the screen's colours, EndImages gives them back before the caller
// stops the machine. It is the program's state that the images set (the view,
// the count, the power, the drawing area's size): nothing else may draw while
// an image is made.
//
// Failures return false with the reason in error (a view the doubles cannot
// draw, a screen of another depth); a sink that returns false ends the image
// with error empty, the reason being the sink's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "deep/centre.h"

// A view of the plane: column col, row row of an image show the point
// ((col - xCenter) / factor, (row - yCenter) / factor), the imaginary part
// growing downwards, as the program's XCenter, YCenter and Factor have it. A
// view held deep (deep zooms) adds its own centre: the point at the image's
// centre pixel (width / 2, height / 2) and its magnification, of which the
// doubles are then the nearest; where doubles stop holding the picture
// (shared/precision.h) the powers 2 to 7 are drawn from it.
struct ImageView {
  double xCenter = 0, yCenter = 0;  // the pixel position of 0 + 0i
  double factor = 128;              // pixels per unit: the magnification
  int32_t count = 32;               // the maximum count, 8 to 65535
  int16_t power = 2;                // z -> z^(power + powerF) + c; power 1 to 99
  double powerF = 0;                // the fraction, 0 <= powerF < 1
  int palette = 0;                  // Changes > Palette chosen this many times (true colour)
  int depth = 24;                   // the screen's depth: 4 to 8 (pens), 15, 16, 24, 32
  DeepCentre deep{};                // none held: the doubles' own view
};

// How the pixels are coloured: by the program's table of its count (the
// window's colours), or smoothly between its count's colour and the next
// (image/smooth.h), which has no pens.
enum class Colouring { Table, Smooth };

struct ImageSettings {
  int width = 0, height = 0;
  // Each pixel the mean light of supersample x supersample pixels of the view
  // that many times larger about the centre pixel (width / 2, height / 2,
  // rounded down), computed with the escape bound of the view itself, so that
  // only the edges of the colour bands change. RGB only (no pens).
  int supersample = 1;
  Colouring colouring = Colouring::Table;
  // Where row y's colours are to be made (3 * width bytes): a place of the
  // caller's, such as its file's next row, that the sink then finds filled;
  // null, or a null place, for the image's own.
  std::function<uint8_t *(int y)> rgbInto;
};

// One row of an image. rgb: 3 bytes a pixel, red first: the colours as the
// program's files store them (on palette screens each pen's 12-bit colour,
// every component's nibble doubled). pens: on palette screens the pen of each
// pixel, else null.
struct ImageRow {
  int y;
  const uint8_t *rgb;
  const uint8_t *pens;
};
using ImageSink = std::function<bool(const ImageRow &row)>;

// How long the last image took to compute, in seconds, for the caller's summary:
// its rows' kernels and pixel output, less the time its sink took.
bool DrawImage(const ImageView &view, const ImageSettings &settings, const ImageSink &sink,
               std::string &error);
double LastImageSeconds();

// Makes the screen of the view's depth and colours ready, as DrawImage does
// first: for a file whose header holds the screen's palette before the rows.
bool PrepareImage(const ImageView &view, std::string &error);
// The depth of the screen's bitmap (its palette is the program's PenWord).
int ImageScreenDepth();

// Gives back the screen's colour tables and the libraries the images took.
void EndImages();
