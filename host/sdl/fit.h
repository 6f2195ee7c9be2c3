// Where the emulated screen shows in a desktop window of any size, and which
// screen pixel lies under a point of it. Not for the program: only the
// sdl backend and its tests include this.
#pragma once

namespace host {

// The screen's place in the output, in output pixels.
struct Fit {
  int x = 0, y = 0, width = 0, height = 0;
};

// A picture of width x height in an output of outWidth x outHeight, centred:
// scaled by the largest whole factor that fits, or (smooth, or when even one
// screen pixel a pixel is too large) as large as its shape allows.
Fit FitPicture(int width, int height, int outWidth, int outHeight, bool smooth);

// The picture pixel under output position ox, oy, held to the picture's edges.
void OutputToPicture(const Fit &fit, int width, int height, double ox, double oy, int &x,
                     int &y);

}  // namespace host
