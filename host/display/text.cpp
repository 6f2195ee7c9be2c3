// Text in the one 8 x 8 font: glyph cells with their top 6 rows above the
// baseline (the pen position), 8 pixels of advance per character.
#include <algorithm>

#include "graphics.h"
#include "surface.h"

namespace host {

TextFont *DefaultFont() {
  static TextFont font = {"topaz.font", 8, 8, 6};
  return &font;
}

}  // namespace host

namespace {

constexpr int kCell = 8;

// One glyph at cell position (left, top): JAM1 and COMPLEMENT touch only the
// glyph's own pixels, JAM2 fills the rest of the cell with the background pen.
void DrawGlyph(host::Drawing &draw, const uint8_t *rows, int left, int top, bool background) {
  // The Saving window's line number is drawn for every row of an image saved:
  // on a surface the cell's background goes at once, then the ink.
  if (host::Surface *surface = draw.Pixels().Backing(); surface && !draw.Complementing()) {
    if (background) surface->FillBox(left, top, left + kCell - 1, top + kCell - 1, draw.Bg());
    for (int row = 0; row < kCell; ++row)
      for (int col = 0; col < kCell; ++col)
        if (rows[row] & (0x80 >> col)) surface->SetRaw(left + col, top + row, draw.Fg());
    return;
  }
  for (int row = 0; row < kCell; ++row)
    for (int col = 0; col < kCell; ++col) {
      const bool ink = rows[row] & (0x80 >> col);
      if (ink)
        draw.Put(left + col, top + row, draw.Fg());
      else if (background)
        draw.Put(left + col, top + row, draw.Bg());
    }
}

}  // namespace

void Text(RastPort *rp, const char *string, uint32_t count) {
  host::Drawing draw(rp, true, "Text");
  if (!draw.Valid() || !string || count == 0) return;
  const int left = rp->cp_x, top = rp->cp_y - host::DefaultFont()->tf_Baseline;
  const bool background = !draw.Complementing() && (rp->DrawMode & JAM2);
  const int64_t width = int64_t{kCell} * count;
  for (uint32_t i = 0; i < count && left + int64_t{kCell} * i < draw.Pixels().Width(); ++i)
    DrawGlyph(draw, host::Glyph(static_cast<unsigned char>(string[i])), left + kCell * static_cast<int>(i), top,
              background);
  int x0 = left, y0 = top, x1 = static_cast<int>(std::min<int64_t>(left + width - 1, 0xFFFF)), y1 = top + kCell - 1;
  if (draw.Clip(x0, y0, x1, y1)) draw.Changed(x0, y0, x1, y1);
  rp->cp_x = static_cast<int16_t>(left + width);
}

int32_t TextLength(RastPort *, const char *, uint32_t count) {
  return static_cast<int32_t>(std::min<uint32_t>(count, 0x7FFFFFFF / kCell) * kCell);
}

// Every font name and size gives the one font there is.
TextFont *OpenFont(TextAttr *) { return host::DefaultFont(); }

// The font is the layer's for good: nothing to release.
void CloseFont(TextFont *) {}
