#include "navigation/views.h"

#include <bit>
#include <cstdio>

#include "display/info.h"
#include "display/windows.h"
#include "input/messages.h"
#include "deep/view.h"
#include "shared/view.h"

namespace {

// The map announced for the next view change.
struct Map {
  bool announced = false;
  double aCol = 0, aRow = 0, k = 1, bCol = 0, bRow = 0;
};
Map NextMap;

DoublesView Doubles() { return {XCenter, YCenter, Factor}; }

// The doubles become the view; the deep view follows the announced map.
void Follow(double xCenter, double yCenter, double factor) {
  const DoublesView from = Doubles();
  const Map map = NextMap;
  NextMap = Map{};
  SetView(xCenter, yCenter, factor);
  if (map.announced) DeepViewMapped(from, map.aCol, map.aRow, map.k, map.bCol, map.bRow, Doubles());
}

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
bool Refused(double xCenter, double yCenter, double factor) {
  if (UsableView(xCenter, yCenter, factor)) return false;
  std::printf("The view can't be scaled any further: it is unchanged.\n");
  ClearCommand();
  NextMap = Map{};
  return true;
}

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SaveView();
  Follow(xCenter, yCenter, factor);
  AskRedraw();
}

void MapNextView(double aCol, double aRow, double k, double bCol, double bRow) {
  NextMap = Map{true, aCol, aRow, k, bCol, bRow};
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
  Follow(xCenter, yCenter, factor);
  AskRedraw();
}

void GetWindowSize() {
  const ViewRecord before = KeptView();
  TakeDrawingArea();
  TakeAreaCentre(WWidth, XC, YC);
  // The point at the middle of the area stays at the middle.
  const ViewRecord here = ViewHere(before);
  if (here.width != before.width || here.height != before.height)
    MapNextView(0, 0, 1, (WWidth - before.width) * 0.5, (WHeight - before.height) * 0.5);
  Follow(here.xCenter, here.yCenter, here.factor);
  WriteStuff();
}
