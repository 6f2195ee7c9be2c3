// The screen picture: the backdrop with the screen's title bar, the windows from
// back to front and the menu strip over all, composed again only where something
// changed; and its presentation as colours.
#include <algorithm>

#include "internal.h"
#include "screen.h"

namespace host {

Box Intersect(const Box &a, const Box &b) {
  Box c{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
  return c.Empty() ? Box{} : c;
}

void Subtract(const Box &a, const Box &b, std::vector<Box> &out) {
  if (a.Empty()) return;
  Box c = Intersect(a, b);
  if (c.Empty()) {
    out.push_back(a);
    return;
  }
  if (a.top < c.top) out.push_back({a.left, a.top, a.right, c.top});
  if (c.bottom < a.bottom) out.push_back({a.left, c.bottom, a.right, a.bottom});
  if (a.left < c.left) out.push_back({a.left, c.top, c.left, c.bottom});
  if (c.right < a.right) out.push_back({c.right, c.top, a.right, c.bottom});
}

namespace {

Box BarBox(const Display &d) { return {0, 0, d.screen.Width, kBarHeight}; }

// Copies the part area (screen coordinates) of a surface that shows with its
// top-left corner at left, top.
void Show(Display &d, const Surface &src, int left, int top, const Box &area) {
  d.bitmap->Storage->CopyFrom(src, area.left - left, area.top - top, area.Width(),
                              area.Height(), area.left, area.top);
}

// backdrop: the raw value of pen 0 (its colour when the area was to be composed,
// on true-colour screens).
void ComposeBackdrop(Display &d, const Box &area, uint32_t backdrop) {
  Box bar = Intersect(area, BarBox(d));
  if (!bar.Empty()) Show(d, *d.titleBitmap->Storage, 0, 0, bar);
  Box below = Intersect(area, {0, kBarHeight, d.screen.Width, d.screen.Height});
  if (below.Empty()) return;
  Surface &row = *d.backdropRow->Storage;
  row.Fill(backdrop);
  for (int y = below.top; y < below.bottom; ++y)
    Show(d, row, 0, y, {below.left, y, below.right, y + 1});
}

// The parts of area that no window covers: the backdrop is drawn only there,
// since every window is drawn whole over its bounds after it (a drawing window
// resized to fill a large screen would otherwise have it drawn twice).
std::vector<Box> Uncovered(const Display &d, const Box &area) {
  std::vector<Box> bare{area}, rest;
  for (const auto &w : d.windows) {
    const Surface &pixels = w->Pixels();
    const Box covered = Intersect(w->Bounds(), {w->window.LeftEdge, w->window.TopEdge,
                                                w->window.LeftEdge + pixels.Width(),
                                                w->window.TopEdge + pixels.Height()});
    rest.clear();
    for (const Box &b : bare) Subtract(b, covered, rest);
    bare.swap(rest);
  }
  return bare;
}

void ComposeMenu(Display &d, const Box &area) {
  const MenuView &m = d.menu;
  if (!m.owner) return;
  Box bar = Intersect(area, BarBox(d));
  if (!bar.Empty()) Show(d, *m.barBitmap->Storage, 0, 0, bar);
  if (!m.boxBitmap) return;
  Box items = Intersect(area, m.box);
  if (!items.Empty()) Show(d, *m.boxBitmap->Storage, m.box.left, m.box.top, items);
}

void ConvertArea(const Surface &s, const std::vector<uint32_t> &colours, const Box &area,
                 std::vector<uint32_t> &pixels) {
  int width = s.Width();
  for (int y = area.top; y < area.bottom; ++y) {
    uint32_t *row = pixels.data() + static_cast<size_t>(y) * width;
    if (s.IsPen()) {
      for (int x = area.left; x < area.right; ++x) {
        uint8_t pen = s.Pen(x, y);
        row[x] = pen < colours.size() ? colours[pen] : 0;
      }
    } else {
      for (int x = area.left; x < area.right; ++x) row[x] = s.Rgb(x, y);
    }
  }
}

std::vector<uint32_t> PenColours(const Display &d) {
  std::vector<uint32_t> colours;
  if (!d.bitmap->Storage->IsPen()) return colours;
  const ColorMap *cm = d.screen.ViewPort.ColorMap;
  for (int pen = 0; pen < cm->Count; ++pen) colours.push_back(PenRgb(cm, pen));
  return colours;
}

void ComposeNow(Display &d, const Box &a, uint32_t backdrop) {
  for (const Box &bare : Uncovered(d, a)) ComposeBackdrop(d, bare, backdrop);
  for (const auto &w : d.windows) {
    Box part = Intersect(a, w->Bounds());
    if (!part.Empty()) Show(d, w->Pixels(), w->window.LeftEdge, w->window.TopEdge, part);
  }
  ComposeMenu(d, a);
  MarkChanged(a);
}

// Composed early, as it may always be, so that a long headless session that
// never looks keeps no growing list.
constexpr size_t kMostDeferred = 4096;

// An area inside the last one deferred, of the same backdrop, adds nothing.
void Defer(Display &d, const Box &area) {
  if (d.deferred.size() >= kMostDeferred) ComposeDeferred();
  const uint32_t backdrop = PenRaw(0);
  if (!d.deferred.empty()) {
    const Display::Deferred &last = d.deferred.back();
    if (last.backdrop == backdrop && Intersect(area, last.area) == area) return;
  }
  d.deferred.push_back({area, backdrop});
}

}  // namespace

void MarkChanged(const Box &area) {
  Display *d = TheDisplay();
  if (!d || area.Empty()) return;
  if (d->changed.Empty()) {
    d->changed = area;
    return;
  }
  Box &c = d->changed;
  c = {std::min(c.left, area.left), std::min(c.top, area.top), std::max(c.right, area.right),
       std::max(c.bottom, area.bottom)};
}

void ComposeBox(const Box &area) {
  Display *d = TheDisplay();
  if (!d) return;
  Box a = Intersect(area, ScreenBox());
  if (!a.Empty()) Defer(*d, a);
}

void ComposeDeferred() {
  Display *d = TheDisplay();
  if (!d) return;
  for (const Display::Deferred &each : d->deferred) ComposeNow(*d, each.area, each.backdrop);
  d->deferred.clear();
}

void ExposeWindow(const WindowState &ws, const Box &area) {
  Display *d = TheDisplay();
  if (!d) return;
  std::vector<Box> parts{Intersect(Intersect(area, ws.Bounds()), ScreenBox())};
  std::vector<Box> rest;
  auto cover = [&](const Box &c) {
    rest.clear();
    for (const Box &p : parts) Subtract(p, c, rest);
    parts.swap(rest);
  };
  bool inFront = false;
  for (const auto &w : d->windows) {
    if (inFront) cover(w->Bounds());
    inFront = inFront || w.get() == &ws;
  }
  if (d->menu.owner) {
    cover(BarBox(*d));
    if (d->menu.boxBitmap) cover(d->menu.box);
  }
  // Where it is in front now, composing gives its pixels.
  for (const Box &p : parts)
    if (!p.Empty()) Defer(*d, p);
}

void LayerDamaged(Layer *layer, int x0, int y0, int x1, int y1) {
  if (!layer || !layer->owner) return;
  const Window &w = layer->owner->window;
  Box area{std::min(x0, x1) + w.LeftEdge, std::min(y0, y1) + w.TopEdge,
           std::max(x0, x1) + w.LeftEdge + 1, std::max(y0, y1) + w.TopEdge + 1};
  ExposeWindow(*layer->owner, area);
}

// The screen's rastport always meets the picture as shown. What it draws there
// changes the picture for presentation.
void ScreenAccess(bool writes) {
  ComposeDeferred();
  if (writes) MarkChanged(ScreenBox());
}

bool ComposeScreen(std::vector<uint32_t> &pixels) {
  Display *d = TheDisplay();
  if (!d) {
    pixels.clear();
    return false;
  }
  ComposeDeferred();
  const Surface &s = *d->bitmap->Storage;
  size_t count = static_cast<size_t>(s.Width()) * s.Height();
  std::vector<uint32_t> colours = PenColours(*d);
  bool coloursChanged = colours != d->shownColours;
  bool changed = coloursChanged || !d->changed.Empty();
  // Only a buffer that holds what the last call gave can be brought up to date in part.
  bool whole = coloursChanged || pixels.size() != count || pixels.data() != d->presentedData ||
               d->presentedSize != count;
  if (pixels.size() != count) pixels.assign(count, 0);
  ConvertArea(s, colours, whole ? ScreenBox() : d->changed, pixels);
  d->shownColours = std::move(colours);
  d->changed = {};
  d->presentedData = pixels.data();
  d->presentedSize = count;
  return changed;
}

}  // namespace host
