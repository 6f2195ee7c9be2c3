// Scaling the screen into the desktop window.
#include "fit.h"

#include <algorithm>
#include <cmath>

namespace host {

// Places a picture centred in an output area and maps output points back to its pixels. FitPicture
// takes the largest whole multiple that fits unless smoothing is on or none fits, and otherwise
// scales in proportion until one dimension fills the area. FitAboveStrip runs it again on a
// shorter area when the strip would overlap the picture. OutputToPicture inverts a Fit, so it
// needs the one in use.
Fit FitPicture(int width, int height, int outWidth, int outHeight, bool smooth) {
  Fit fit;
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return fit;
  // A 1024x768 picture in 2500x1600 gets min(2, 2) = 2, so 2048x1536; 0 means it must shrink.
  int whole = std::min(outWidth / width, outHeight / height);
  if (!smooth && whole >= 1) {
    fit.width = width * whole;
    fit.height = height * whole;
  } else if (static_cast<long long>(outWidth) * height <= static_cast<long long>(outHeight) * width) {
    fit.width = outWidth;
    fit.height = std::max(1, static_cast<int>(static_cast<long long>(outWidth) * height / width));
  } else {
    fit.height = outHeight;
    fit.width = std::max(1, static_cast<int>(static_cast<long long>(outHeight) * width / height));
  }
  fit.x = (outWidth - fit.width) / 2;
  fit.y = (outHeight - fit.height) / 2;
  return fit;
}

// Grows in whole steps: 12 up to a height of 1199, 24 from 1200.
int StatusStrip(int outHeight) { return 12 * std::max(1, outHeight / 600); }

Fit FitAboveStrip(int width, int height, int outWidth, int outHeight, bool smooth, int strip) {
  Fit fit = FitPicture(width, height, outWidth, outHeight, smooth);
  // The first fit stands if the border below it already holds the strip, or if the output has no
  // room beyond the strip.
  if (outHeight - (fit.y + fit.height) >= strip || outHeight <= strip) return fit;
  return FitPicture(width, height, outWidth, outHeight - strip, smooth);
}

void OutputToPicture(const Fit &fit, int width, int height, double ox, double oy, int &x,
                     int &y) {
  if (fit.width <= 0 || fit.height <= 0) {
    x = y = 0;
    return;
  }
  x = static_cast<int>(std::floor((ox - fit.x) * width / fit.width));
  y = static_cast<int>(std::floor((oy - fit.y) * height / fit.height));
  // Points in the borders give the nearest edge pixel.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
}

}  // namespace host
