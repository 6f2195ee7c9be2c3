// A frame: a view as a drawing area of a given size shows it, and the sizing and
// zooming of frames that the batch renders use.
#pragma once
#include <cstdint>
#include <string>

#include "deep/centre.h"

struct Frame {
  double xCenter = 0, yCenter = 0, factor = 1;  // the program's XCenter, YCenter, Factor
  double centreX = 0, centreY = 0;              // the centre pixel (HWidth, HHeight)
  int width = 0, height = 0;  // the drawing area; 0 when only its centre pixel is known
  int32_t count = 32;
  int16_t power = 2;
  double powerF = 0;
  // A view held deep: the point at the centre pixel and the magnification,
  // of which the doubles above are the nearest (none: the doubles' own view).
  DeepCentre deep{};
};

// The fields of a view that frames, images (image/image.h) and PNG chunks
// (files/view_text.h) all have, from one to another.
template <class To, class From>
void CopyView(To &to, const From &from) {
  to.xCenter = from.xCenter;
  to.yCenter = from.yCenter;
  to.factor = from.factor;
  to.count = from.count;
  to.power = from.power;
  to.powerF = from.powerF;
  to.deep = from.deep;
}

// The frame at width x height that shows what the source showed: the same point
// at the centre pixel and the same span of the plane across the width. A source
// of unknown width was 2 HWidth or 2 HWidth + 1 pixels wide: the one of which the
// new width is a multiple, else the odd one.
Frame FitFrame(const Frame &source, int width, int height);

// Frame k of a zoom of frames frames from start to end (both of one size): the
// magnification grows geometrically about the one pixel where both views show the
// same point, so the zoom moves straight towards the end view; the first and last
// frames are start and end themselves. Where either view is held deep, so is
// every frame, its deep view zoomed in MPFR (deep/centre.h) from the same
// numbers wherever it is computed.
Frame ZoomFrame(const Frame &start, const Frame &end, int k, int frames);
