// Rastports: pens, draw mode, pen position and font, and the frame of every
// drawing operation (screen access before, damage to the window's layer after).
#include <algorithm>
#include <string>

#include "graphics.h"
#include "internal.h"
#include "surface.h"

namespace host {

Drawing::Drawing(RastPort *rp, bool writes, const char *operation) : rp_(rp) {
  if (!rp || !rp->BitMap) {
    ReportFault(std::string(operation) + (rp ? " through a rastport without a bitmap" : " without a rastport"));
    return;
  }
  if (rp->BitMap == ScreenBitMap()) ScreenAccess(writes);
  if (writes) NoteDrawing();
  canvas_.emplace(rp->BitMap);
  fg_ = canvas_->ValueOfPen(rp->FgPen);
  bg_ = canvas_->ValueOfPen(rp->BgPen);
  mask_ = canvas_->ComplementMask();
  complement_ = (rp->DrawMode & COMPLEMENT) != 0;
}

Drawing::~Drawing() {
  if (damaged_ && rp_->Layer) LayerDamaged(rp_->Layer, dx0_, dy0_, dx1_, dy1_);
}

bool Drawing::Clip(int &x0, int &y0, int &x1, int &y1) const {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, canvas_->Width() - 1);
  y1 = std::min(y1, canvas_->Height() - 1);
  return x0 <= x1 && y0 <= y1;
}

void Drawing::Changed(int x0, int y0, int x1, int y1) {
  if (!damaged_) {
    dx0_ = x0, dy0_ = y0, dx1_ = x1, dy1_ = y1;
    damaged_ = true;
    return;
  }
  dx0_ = std::min(dx0_, x0);
  dy0_ = std::min(dy0_, y0);
  dx1_ = std::max(dx1_, x1);
  dy1_ = std::max(dy1_, y1);
}

void Drawing::Put(int x, int y, uint32_t value) {
  if (!canvas_->Contains(x, y)) return;
  canvas_->SetValue(x, y, complement_ ? canvas_->Value(x, y) ^ mask_ : value);
}

}  // namespace host

void InitRastPort(RastPort *rp) {
  if (!rp) return;
  *rp = RastPort{};
  rp->Font = host::DefaultFont();
  rp->DrawMode = JAM2;
  SetAPen(rp, 1);
  SetBPen(rp, 0);
}

// FgRGB and BgRGB tell the pens' colours as they were when set; drawing looks
// the colours up anew, so that it uses the pen's colour of the moment.
void SetAPen(RastPort *rp, uint32_t pen) {
  if (!rp) return;
  rp->FgPen = static_cast<uint8_t>(pen);
  rp->FgRGB = host::PenRgb(host::DisplayColorMap(), rp->FgPen);
}

void SetBPen(RastPort *rp, uint32_t pen) {
  if (!rp) return;
  rp->BgPen = static_cast<uint8_t>(pen);
  rp->BgRGB = host::PenRgb(host::DisplayColorMap(), rp->BgPen);
}

void SetDrMd(RastPort *rp, uint32_t drawMode) {
  if (rp) rp->DrawMode = static_cast<uint8_t>(drawMode);
}

void Move(RastPort *rp, int32_t x, int32_t y) {
  if (!rp) return;
  rp->cp_x = static_cast<int16_t>(x);
  rp->cp_y = static_cast<int16_t>(y);
}

void SetFont(RastPort *rp, TextFont *font) {
  if (rp && font) rp->Font = font;
}
