/*
 * Keeps the view as doubles and, beside it, the same view held deep, and moves the two together. A
 * change ends in SetView, which writes the doubles and then treats the deep view as Next says.
 * Next serves one change: a map or a restore is announced just before the call, and SetView or a
 * refusal resets it.
 */
#include "core/view.h"

#include <bit>
#include <cmath>
#include <cstdio>

#include "core/state.h"
#include "deep/view.h"
#include "display/menus.h"

namespace {

// The deep side of the next SetView.
struct NextView {
  // For Record only the text, bCol and bRow count: the last two are the shift applied once the
  // text is read.
  enum { FromDoubles, Map, Restore, Record } kind = FromDoubles;
  double aCol = 0, aRow = 0, k = 1, bCol = 0, bRow = 0;
  std::string record;
};
NextView Next;

// Doubles run out after about a thousand Magnify or Reduce steps (fewer zooms);
// past that point the view could neither be drawn nor scaled back.
bool Refused(double xCenter, double yCenter, double factor) {
  if (UsableView(xCenter, yCenter, factor)) return false;
  std::printf("The view can't be scaled any further: it is unchanged.\n");
  MenVal = 0;
  // A map left standing here would be applied to a later, unrelated change.
  Next = NextView{};
  return true;
}

// Stricter than ==: 0.0 and -0.0 differ here.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

}  // namespace

void SetView(double xCenter, double yCenter, double factor) {
  XCenter = xCenter;
  YCenter = yCenter;
  Factor = factor;
  DX = 1 / Factor;
  switch (Next.kind) {
    case NextView::Record:
      // The doubles passed in already include the shift, so the fallback needs no map.
      if (!DeepViewFromText(Next.record)) DeepViewFromDoubles(xCenter, yCenter, factor);
      else DeepViewMap(0, 0, 1, Next.bCol, Next.bRow);
      break;
    case NextView::Map: DeepViewMap(Next.aCol, Next.aRow, Next.k, Next.bCol, Next.bRow); break;
    case NextView::Restore: DeepViewRestore(); break;
    case NextView::FromDoubles: DeepViewFromDoubles(xCenter, yCenter, factor); break;
  }
  Next = NextView{};
}

void MapNextView(double aCol, double aRow, double k, double bCol, double bRow) {
  Next = NextView{NextView::Map, aCol, aRow, k, bCol, bRow, {}};
}

void RestoreNextView() { Next = NextView{NextView::Restore, 0, 0, 1, 0, 0, {}}; }

void SaveView() {
  LastFactor = Factor;
  LastX = XCenter;
  LastY = YCenter;
  DeepViewSave();
}

bool UsableView(double xCenter, double yCenter, double factor) {
  // A factor of 1e154 gives 4e308, past the largest double, so it is refused although the factor
  // itself is finite.
  const double bound = (2.0 * factor) * (2.0 * factor);
  return std::isfinite(xCenter) && std::isfinite(yCenter) && std::isfinite(factor) &&
         factor != 0.0 && std::isfinite(1.0 / factor) && std::isfinite(bound);
}

void TakeScaledView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  // After the check, so that a refused view leaves Restore's view alone, and before SetView
  // overwrites the doubles being saved.
  SaveView();
  SetView(xCenter, yCenter, factor);
  MenVal = CodeRedraw;
}

ViewRecord KeptView() { return {XCenter, YCenter, Factor, WWidth, WHeight, DeepViewText()}; }

ViewRecord ViewHere(const ViewRecord &view) {
  if (view.width == WWidth && view.height == WHeight) return view;
  // From 400 to 600 columns xCenter grows by 100, so the point at column 200 moves to column 300,
  // the new middle. The deep text goes along unshifted; ShowView announces its shift.
  return {view.xCenter + static_cast<double>(WWidth - view.width) * 0.5,
          view.yCenter + static_cast<double>(WHeight - view.height) * 0.5, view.factor, WWidth,
          WHeight, view.deep};
}

bool SameView(const ViewRecord &a, const ViewRecord &b) {
  const ViewRecord x = ViewHere(a), y = ViewHere(b);
  return SameBits(x.xCenter, y.xCenter) && SameBits(x.yCenter, y.yCenter) &&
         SameBits(x.factor, y.factor);
}

void ShowView(const ViewRecord &view) {
  const ViewRecord here = ViewHere(view);
  // The deep view as it was kept, moved as the doubles move.
  if (!view.deep.empty())
    Next = NextView{NextView::Record, 0, 0, 1, static_cast<double>(WWidth - view.width) * 0.5,
                    static_cast<double>(WHeight - view.height) * 0.5, view.deep};
  SetView(here.xCenter, here.yCenter, here.factor);
  MenVal = CodeRedraw;
}

// Unlike TakeScaledView, leaves the saved view as it is.
void TakeNewView(double xCenter, double yCenter, double factor) {
  if (Refused(xCenter, yCenter, factor)) return;
  SetView(xCenter, yCenter, factor);
  MenVal = CodeRedraw;
}

double LineY(int32_t row) { return (static_cast<double>(row) - YCenter) * DX; }
