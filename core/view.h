// The view: the one place that writes XCenter, YCenter, Factor and DX (so that DX
// is always 1 / Factor), the saved view for Restore, the check every new view
// passes, and the imaginary part of each image row.
#pragma once
#include <cstdint>
#include <string>

// Makes (xCenter, yCenter, factor) the view, with DX = 1 / factor. The view
// held deep beside it (deep/view.h) follows the map announced for it, if any,
// and is taken from these doubles otherwise.
void SetView(double xCenter, double yCenter, double factor);
// Announces the map of the next view change to the deep view: the pixel at
// (aCol, aRow) goes to (bCol, bRow) and the scale grows k times. A refused
// view drops it.
void MapNextView(double aCol, double aRow, double k, double bCol, double bRow);
// Announces Restore: the deep view goes back to the one kept with the doubles.
void RestoreNextView();
// Keeps the current view as the one Restore returns to; every view change but
// Restore calls it first.
void SaveView();
// A view the program can draw and leave again: a finite centre, and a Factor that
// is not zero and whose DX and escape bound (2 Factor)^2 are finite.
bool UsableView(double xCenter, double yCenter, double factor);
// Makes the scaled view current (after SaveView) and asks for a new image; a view
// that is not usable is refused with a message, and the image in progress goes on.
void TakeScaledView(double xCenter, double yCenter, double factor);

// A view as the navigation keys keep it to show again: the view itself and the
// size of the area it was shown in. Whatever else comes to define a view is
// added here, so that every kept view carries it.
struct ViewRecord {
  double xCenter, yCenter, factor;
  int16_t width, height;
  std::string deep;  // the view held deep (DeepViewText)
};
// The current view.
ViewRecord KeptView();
// The kept view as it shows in the area now: moved by half the change of the
// area's size, as a new window size moves the view, so that it keeps its centre.
ViewRecord ViewHere(const ViewRecord &view);
// Bit for bit the same view, once shown in the area as it is now.
bool SameView(const ViewRecord &a, const ViewRecord &b);
// Makes the kept view current (ViewHere) and asks for a new image. Restore's
// saved view is left alone: these views are the navigation keys', beside it.
void ShowView(const ViewRecord &view);
// Makes the view current and asks for a new image, as ShowView; a view that is
// not usable is refused with the scaling message and the image goes on.
void TakeNewView(double xCenter, double yCenter, double factor);

// The imaginary part the driver gives the kernel for a row of the image. The
// kernels look ahead with it: the row after the one they compute is most
// often the next one asked for.
double LineY(int32_t row);
