// The view commands: a new view taken (scaled, or as the navigation keys give
// it) and an image asked for, the views the navigation keys keep, and a new
// drawing-window size taken over. They change the view through shared/view.h,
// its one writer, and answer through the mailbox.
#pragma once
#include <cstdint>

// Makes the scaled view current (after SaveView) and asks for a new image; a view
// that is not usable is refused with a message, and the image in progress goes on.
void TakeScaledView(double xCenter, double yCenter, double factor);
// Announces how the next TakeScaledView or TakeNewView moves the pixels, for
// the view held deep beside the doubles (deep/view.h): the pixel at (aCol,
// aRow) goes to (bCol, bRow) and the scale grows k times. Without it the new
// doubles stand for themselves.
void MapNextView(double aCol, double aRow, double k, double bCol, double bRow);

// A view as the navigation keys keep it to show again: the view itself and the
// size of the area it was shown in. Whatever else comes to define a view is
// added here, so that every kept view carries it.
struct ViewRecord {
  double xCenter, yCenter, factor;
  int16_t width, height;
};
// The current view.
ViewRecord KeptView();
// The kept view as it shows in the area now: moved by half the change of the
// area's size, as a new window size moves the view, so that it keeps its centre.
ViewRecord ViewHere(const ViewRecord &view);
// Bit for bit the same view, once shown in the area as it is now.
bool SameView(const ViewRecord &a, const ViewRecord &b);
// Makes the kept view current (ViewHere; past the range of doubles its view
// held deep moved so, with doubles of its own) and asks for a new image. Restore's
// saved view is left alone: these views are the navigation keys', beside it.
void ShowView(const ViewRecord &view);
// Makes the view current and asks for a new image, as ShowView; a view that is
// not usable is refused with the scaling message and the image goes on.
void TakeNewView(double xCenter, double yCenter, double factor);

// The drawing window's new size: the drawing area taken again, its middle the
// centre pixel, and the point that was at the middle of the area kept there.
void GetWindowSize();
