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

// The rows kept for the status line below the screen in full screen, where the
// desktop shows no title: a row of the 8-pixel font with a margin, twice that
// and more on tall displays.
int StatusStrip(int outHeight);
// As FitPicture, with `strip` rows at the output's bottom kept free: where the
// picture's fit leaves fewer below it, it is fitted into the rows above them.
Fit FitAboveStrip(int width, int height, int outWidth, int outHeight, bool smooth, int strip);

// The picture pixel under output position ox, oy, held to the picture's edges.
void OutputToPicture(const Fit &fit, int width, int height, double ox, double oy, int &x,
                     int &y);

}  // namespace host
