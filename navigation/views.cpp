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

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back. Views held
// deep go on, to the deepest magnification they are taken at.
bool Refused() {
  std::printf("The view can't be scaled any further: it is unchanged.\n");
  ClearCommand();
  return false;
}

// The view the doubles of a command make, into taken: the deep view follows
// the announced map, and past the range of doubles names the doubles
// (deep/view.h); false, with the message, for a view that cannot be taken.
bool Next(double xCenter, double yCenter, double factor, DoublesView &taken) {
  const Map map = NextMap;
  NextMap = Map{};
  // From stand-in doubles the deep view alone gives the new doubles.
  const bool deep = map.announced && StandInDoubles(Doubles());
  if (!deep && !UsableView(xCenter, yCenter, factor)) return Refused();
  taken = {xCenter, yCenter, factor};
  if (map.announced && !DeepViewMoved(Doubles(), map.aCol, map.aRow, map.k, map.bCol, map.bRow,
                                      taken, HWidth, HHeight, taken))
    return Refused();
  return true;
}

void Take(const DoublesView &view) { SetView(view.x, view.y, view.f); }

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

void TakeScaledView(double xCenter, double yCenter, double factor) {
  DoublesView taken;
  if (!Next(xCenter, yCenter, factor, taken)) return;
  SaveView();
  Take(taken);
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
  DoublesView taken{here.xCenter, here.yCenter, here.factor};
  // Stand-in doubles are far too coarse to move by pixels: the deep view they
  // name moves, and takes doubles of its own.
  const DoublesView kept{view.xCenter, view.yCenter, view.factor};
  if (StandInDoubles(kept) && (view.width != WWidth || view.height != WHeight))
    DeepViewMoved(kept, 0, 0, 1, (WWidth - view.width) * 0.5, (WHeight - view.height) * 0.5, taken,
                  HWidth, HHeight, taken);
  Take(taken);
  AskRedraw();
}

void TakeNewView(double xCenter, double yCenter, double factor) {
  DoublesView taken;
  if (!Next(xCenter, yCenter, factor, taken)) return;
  Take(taken);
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
  DoublesView taken;
  if (Next(here.xCenter, here.yCenter, here.factor, taken)) Take(taken);
  WriteStuff();
}
