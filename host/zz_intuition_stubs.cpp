// TEMPORARY: stand-ins for the graphics and machine sides until their work is in main; delete then.
#include <cstdio>
#include <deque>
#include <map>

#include "host/cybergraphics.h"
#include "host/graphics.h"
#include "host/internal.h"
#include "host/surface.h"

namespace host {

// Provides pixel surfaces, colour maps, message ports and the drawing calls that work on a
// rastport. Drawing with a pen goes pixel by pixel through Plot, which clips, applies the draw
// mode and, on a true-colour surface, looks the pen up in the display's colour map; that map must
// be set before such drawing. The calls then report the touched box to the rastport's layer
// through Damage. Colour maps and ports are plain pointers to callers, and two maps keyed by these
// pointers hold the tables and queues behind them.
PixelKind KindForDepth(int depth) {
  switch (depth) {
    case 15: return PixelKind::Rgb15;
    case 16: return PixelKind::Rgb16;
    case 24: return PixelKind::Rgb24;
    case 32: return PixelKind::Rgb32;
    default: return PixelKind::Pen;
  }
}
// The packed size of a format. Surface does not use it: it stores four bytes a pixel for every
// kind.
int BytesPerPixel(PixelKind kind) {
  switch (kind) {
    case PixelKind::Pen: return 1;
    case PixelKind::Rgb15:
    case PixelKind::Rgb16: return 2;
    case PixelKind::Rgb24: return 3;
    default: return 4;
  }
}
uint32_t Quantize(PixelKind kind, uint32_t rgb) {
  if (kind != PixelKind::Rgb15 && kind != PixelKind::Rgb16) return rgb & 0xFFFFFF;
  uint32_t r = (rgb >> 19) & 31, g = kind == PixelKind::Rgb16 ? (rgb >> 10) & 63 : (rgb >> 11) & 31,
           b = (rgb >> 3) & 31;
  // The top bits are repeated in the low ones, so full intensity stays 255 rather than 248. In
  // Rgb16 a green of 128 becomes 32 in six bits and returns as 128 | 2 = 130; quantizing that
  // again changes nothing.
  uint32_t g8 = kind == PixelKind::Rgb16 ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
  return (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2);
}

Surface::Surface(int width, int height, PixelKind kind, int depth)
    : width_(width), height_(height), kind_(kind), depth_(depth),
      bytes_(static_cast<size_t>(width) * height * 4) {}
uint8_t Surface::Pen(int x, int y) const { return static_cast<uint8_t>(Raw(x, y)); }
void Surface::SetPen(int x, int y, uint8_t pen) { SetRaw(x, y, pen); }
uint32_t Surface::Rgb(int x, int y) const { return Raw(x, y); }
void Surface::SetRgb(int x, int y, uint32_t rgb) { SetRaw(x, y, Quantize(kind_, rgb)); }
uint32_t Surface::Raw(int x, int y) const {
  // No bounds check here, unlike SetRaw, so callers test Contains first. At width 10, pixel (3, 2)
  // starts at byte (2 * 10 + 3) * 4 = 92, lowest byte first.
  const uint8_t *p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Surface::SetRaw(int x, int y, uint32_t v) {
  if (!Contains(x, y)) return;
  uint8_t *p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = v & 0xFF, p[1] = (v >> 8) & 0xFF, p[2] = (v >> 16) & 0xFF, p[3] = v >> 24;
}
void Surface::Fill(uint32_t raw) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetRaw(x, y, raw);
}
void Surface::Resize(int width, int height, uint32_t fill) {
  // Built and filled separately, because the old pixels are still needed for the copy. A smaller
  // size cuts off the right and bottom.
  Surface n(width, height, kind_, depth_);
  n.Fill(fill);
  n.CopyFrom(*this, 0, 0, width_, height_, 0, 0);
  *this = std::move(n);
}
void Surface::CopyFrom(const Surface &src, int sx, int sy, int w, int h, int dx, int dy) {
  // Pixels outside either surface are skipped, so the box may be larger than both. Raw values are
  // copied without conversion, so both surfaces should be of the same kind.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (src.Contains(sx + x, sy + y) && Contains(dx + x, dy + y))
        SetRaw(dx + x, dy + y, src.Raw(sx + x, sy + y));
}

// The bitmap owns its surface, and DestroySurfaceBitMap deletes both. Lack of memory shows as
// std::bad_alloc, not as null.
BitMap *CreateSurfaceBitMap(int width, int height, int depth) {
  auto *bm = new BitMap{};
  bm->Rows = static_cast<uint16_t>(height);
  bm->Depth = static_cast<uint8_t>(depth);
  bm->Storage = new Surface(width, height, KindForDepth(depth), depth);
  return bm;
}
void DestroySurfaceBitMap(BitMap *bm) {
  delete bm->Storage;
  delete bm;
}

namespace {
// What callers hold is the address of cm; gMaps leads from it back to the whole record.
struct Map {
  ColorMap cm;
  std::vector<uint16_t> table;
  std::vector<uint32_t> rgb;
};
std::map<const ColorMap *, Map *> gMaps;
ColorMap *gDisplayMap = nullptr;
std::map<MsgPort *, std::deque<Message *>> gPorts;
}  // namespace

ColorMap *CreateColorMap(int count, uint32_t modeId) {
  auto *m = new Map;
  m->table.assign(count, 0);
  m->rgb.assign(count, 0);
  const uint32_t start[4] = {0xAAAAAA, 0x000000, 0xFFFFFF, 0x6488B8};
  // Pens 0 to 3 get the desktop's colours; the others get a spread of distinct ones, such as
  // 0x040C14 for pen 4.
  for (int i = 0; i < count; ++i) m->rgb[i] = i < 4 ? start[i] : (i * 0x10305) & 0xFFFFFF;
  // The colour map points into the vector's storage, so the table must not be resized after this.
  m->cm = ColorMap{static_cast<uint16_t>(count), m->table.data(), modeId};
  gMaps[&m->cm] = m;
  return &m->cm;
}
void DestroyColorMap(ColorMap *cm) {
  // For an unknown map the lookup adds a null entry; deleting that does nothing, and the next line
  // removes it.
  delete gMaps[cm];
  gMaps.erase(cm);
}
// Throws std::out_of_range for an unknown map or a pen beyond its table.
uint32_t PenRgb(const ColorMap *cm, int pen) { return gMaps.at(cm)->rgb.at(pen); }
void SetDisplayColorMap(ColorMap *cm) { gDisplayMap = cm; }
ColorMap *DisplayColorMap() { return gDisplayMap; }

// Queues the pointer itself, so the message must stay allocated until it is taken and replied to.
void PutMsg(MsgPort *port, Message *message) { gPorts[port].push_back(message); }
MsgPort *CreatePrivatePort() {
  auto *p = new MsgPort{};
  // The lookup alone creates the port's empty queue.
  gPorts[p];
  return p;
}
void DeletePrivatePort(MsgPort *port) {
  // Messages nobody fetched are freed with their port.
  for (Message *m : gPorts[port]) ::operator delete(m);
  gPorts.erase(port);
  delete port;
}
void ReportFault(const std::string &text) { std::fprintf(stderr, "orvi: %s\n", text.c_str()); }
int PendingMessages(MsgPort *port) { return static_cast<int>(gPorts[port].size()); }

}  // namespace host

// Gives the oldest message first, or null when none waits. The receiver then owns it and ends its
// life with ReplyMsg.
Message *GetMsg(MsgPort *port) {
  auto &q = host::gPorts[port];
  if (q.empty()) return nullptr;
  Message *m = q.front();
  q.pop_front();
  return m;
}
// A reply frees the message instead of sending it back, so it must not be read afterwards.
void ReplyMsg(Message *message) { ::operator delete(message); }

namespace {
void Plot(RastPort *rp, int x, int y, uint8_t pen) {
  host::Surface *s = rp->BitMap ? rp->BitMap->Storage : nullptr;
  // Points off the surface are dropped here, which lets the callers draw shapes that reach beyond
  // it.
  if (!s || !s->Contains(x, y)) return;
  if (rp->BitMap == host::ScreenBitMap()) host::ScreenAccess(true);
  // Inverts the bits of the depth, whatever the pen: at depth 8 a pen of 3 becomes 252, and a
  // second pass restores 3.
  if (rp->DrawMode == COMPLEMENT)
    s->SetRaw(x, y, s->IsPen() ? (s->Raw(x, y) ^ ((1u << s->Depth()) - 1)) : (s->Raw(x, y) ^ 0xFFFFFF));
  else if (s->IsPen())
    s->SetPen(x, y, pen);
  else
    s->SetRgb(x, y, host::PenRgb(host::DisplayColorMap(), pen));
}
void Damage(RastPort *rp, int x0, int y0, int x1, int y1) {
  if (rp->Layer) host::LayerDamaged(rp->Layer, x0, y0, x1, y1);
}
}  // namespace

void InitRastPort(RastPort *rp) {
  *rp = RastPort{};
  rp->FgPen = 1;
  rp->DrawMode = JAM2;
}
void SetAPen(RastPort *rp, uint32_t pen) { rp->FgPen = static_cast<uint8_t>(pen); }
void SetBPen(RastPort *rp, uint32_t pen) { rp->BgPen = static_cast<uint8_t>(pen); }
void SetDrMd(RastPort *rp, uint32_t mode) { rp->DrawMode = static_cast<uint8_t>(mode); }
void Move(RastPort *rp, int32_t x, int32_t y) {
  rp->cp_x = static_cast<int16_t>(x);
  rp->cp_y = static_cast<int16_t>(y);
}
// Each glyph is a solid block one pixel inside its cell: enough to see text land.
void Text(RastPort *rp, const char *, uint32_t count) {
  // The current position is the baseline, six rows below the cell's top: after a Move to y 8 the
  // cell starts at row 2.
  int x0 = rp->cp_x, top = rp->cp_y - 6;
  for (uint32_t i = 0; i < count; ++i)
    for (int y = 1; y < 7; ++y)
      for (int x = 1; x < 7; ++x) Plot(rp, x0 + 8 * static_cast<int>(i) + x, top + y, rp->FgPen);
  // Without characters the box would end left of its start, so nothing is reported.
  if (count) Damage(rp, x0, top, x0 + 8 * static_cast<int>(count) - 1, top + 7);
  rp->cp_x = static_cast<int16_t>(x0 + 8 * count);
}
// Both corners are included, so equal corners fill one pixel.
void RectFill(RastPort *rp, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Plot(rp, x, y, rp->FgPen);
  Damage(rp, x0, y0, x1, y1);
}
void SetRast(RastPort *rp, uint32_t pen) {
  // In COMPLEMENT mode Plot would invert the pixels instead of setting them, so the mode is
  // replaced for the fill and put back after it.
  uint8_t mode = rp->DrawMode;
  rp->DrawMode = JAM1;
  host::Surface *s = rp->BitMap->Storage;
  for (int y = 0; y < s->Height(); ++y)
    for (int x = 0; x < s->Width(); ++x) Plot(rp, x, y, static_cast<uint8_t>(pen));
  rp->DrawMode = mode;
  Damage(rp, 0, 0, s->Width() - 1, s->Height() - 1);
}
int32_t WritePixel(RastPort *rp, int32_t x, int32_t y) {
  Plot(rp, x, y, rp->FgPen);
  Damage(rp, x, y, x, y);
  return 0;
}
int32_t ReadPixel(RastPort *rp, int32_t x, int32_t y) {
  host::Surface *s = rp->BitMap->Storage;
  // -1 stands for a point off the surface and for a surface that holds no pens.
  return s->Contains(x, y) && s->IsPen() ? s->Pen(x, y) : -1;
}
uint32_t ReadRGBPixel(RastPort *rp, uint16_t x, uint16_t y) {
  host::Surface *s = rp->BitMap->Storage;
  // Returns 0, the same value as black, off the surface or on a pen surface. A negative coordinate
  // arrives as a large unsigned one, -1 as 65535.
  return s->Contains(x, y) && !s->IsPen() ? s->Rgb(x, y) : 0;
}
int32_t WriteRGBPixel(RastPort *rp, uint16_t x, uint16_t y, uint32_t argb) {
  host::Surface *s = rp->BitMap->Storage;
  // Quantize drops the top byte, so alpha is not stored. On a pen surface nothing is written.
  if (s->Contains(x, y) && !s->IsPen()) s->SetRgb(x, y, argb);
  Damage(rp, x, y, x, y);
  return 0;
}
