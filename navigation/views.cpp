#include "navigation/views.h"

#include <bit>
#include <cstdio>

#include "display/info.h"
#include "display/windows.h"
#include "input/messages.h"
#include "shared/view.h"

namespace {

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
bool Refused(double xCenter, double yCenter, double factor) {
  if (UsableView(xCenter, yCenter, factor)) return false;
  std::printf("The view can't be scaled any further: it is unchanged.\n");
  ClearCommand();
  return true;
}

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SaveView();
  SetView(xCenter, yCenter, factor);
  AskRedraw();
}

ViewRecord KeptView() { return {XCenter, YCenter, Factor, WWidth, WHeight}; }

ViewRecord ViewHere(const ViewRecord &view) {
  if (view.width == WWidth && view.height == WHeight) return view;
  return {view.xCenter + static_cast<double>(WWidth - view.width) * 0.5,
          view.yCenter + static_cast<double>(WHeight - view.height) * 0.5, view.factor, WWidth,
          WHeight};
}

bool SameView(const ViewRecord &a, const ViewRecord &b) {
  const ViewRecord x = ViewHere(a), y = ViewHere(b);
  return SameBits(x.xCenter, y.xCenter) && SameBits(x.yCenter, y.yCenter) &&
         SameBits(x.factor, y.factor);
}

void ShowView(const ViewRecord &view) {
  const ViewRecord here = ViewHere(view);
  SetView(here.xCenter, here.yCenter, here.factor);
  AskRedraw();
}

void TakeNewView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SetView(xCenter, yCenter, factor);
  AskRedraw();
}

void GetWindowSize() {
  const ViewRecord before = KeptView();
  TakeDrawingArea();
  TakeAreaCentre(WWidth, XC, YC);
  // The point at the middle of the area stays at the middle.
  const ViewRecord here = ViewHere(before);
  SetView(here.xCenter, here.yCenter, here.factor);
  WriteStuff();
}
