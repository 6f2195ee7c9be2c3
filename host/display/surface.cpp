// Pixel storage: pens or colours packed as the screen depth holds them.
#include "surface.h"

#include <algorithm>
#include <cstring>

#include "rgb_rows.h"

namespace host {

// Depths between the named ones go up to the next kind: 12 gives Rgb15 and 20 gives Rgb24.
// Anything above 24 is Rgb32.
PixelKind KindForDepth(int depth) {
  if (depth <= 8) return PixelKind::Pen;
  if (depth <= 15) return PixelKind::Rgb15;
  if (depth <= 16) return PixelKind::Rgb16;
  if (depth <= 24) return PixelKind::Rgb24;
  return PixelKind::Rgb32;
}

int BytesPerPixel(PixelKind kind) {
  switch (kind) {
    case PixelKind::Pen: return 1;
    case PixelKind::Rgb15:
    case PixelKind::Rgb16: return 2;
    case PixelKind::Rgb24: return 3;
    case PixelKind::Rgb32: return 4;
  }
  return 1;
}

namespace {

// A gun of `bits` bits widened back to 8 by repeating its top bits, so that full
// intensity stays 255 and black stays 0.
uint32_t Widen(uint32_t v, int bits) { return (v << (8 - bits)) | (v >> (2 * bits - 8)); }

// Low bits are cut off, not rounded. 0xFF8040 packs to 0x7E08 as 5-5-5 (guns 31, 16, 8) and to
// 0xFC08 as 5-6-5, where green is 32. Any kind but Rgb15 is treated as 5-6-5.
uint16_t Pack(PixelKind kind, uint32_t rgb) {
  uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  if (kind == PixelKind::Rgb15) return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
  return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// 0x7E08 as 5-5-5 comes back as 0xFF8442: green 16 widens to 128 | 4 = 132. Packing that result
// again gives the same 16 bits, so repeated reads and writes do not drift.
uint32_t Unpack(PixelKind kind, uint16_t v) {
  if (kind == PixelKind::Rgb15)
    return Widen((v >> 10) & 31, 5) << 16 | Widen((v >> 5) & 31, 5) << 8 | Widen(v & 31, 5);
  return Widen((v >> 11) & 31, 5) << 16 | Widen((v >> 5) & 63, 6) << 8 | Widen(v & 31, 5);
}

// The colour of one stored true-colour pixel.
uint32_t Decode(PixelKind kind, const uint8_t *p) {
  switch (kind) {
    case PixelKind::Rgb15:
    // The low byte is stored first on every host. SetRgb and StoreRgb16Row write the same layout,
    // so the three must change together.
    case PixelKind::Rgb16: return Unpack(kind, static_cast<uint16_t>(p[0] | p[1] << 8));
    case PixelKind::Rgb24: return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    case PixelKind::Rgb32: return uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    case PixelKind::Pen: break;
  }
  return 0;
}

}  // namespace

uint32_t Quantize(PixelKind kind, uint32_t rgb) {
  // The top byte is dropped so that the result can be compared with what Rgb returns, which has
  // nothing above bit 23.
  rgb &= 0xFFFFFF;
  if (kind == PixelKind::Rgb15 || kind == PixelKind::Rgb16) return Unpack(kind, Pack(kind, rgb));
  return rgb;
}

Surface::Surface(int width, int height, PixelKind kind, int depth)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      kind_(kind),
      depth_(depth),
      bytes_(static_cast<size_t>(width_) * height_ * BytesPerPixel(kind)) {}

// Outside the surface, or on a true-colour one, the answer is 0, which a caller cannot tell from a
// real pen 0.
uint8_t Surface::Pen(int x, int y) const {
  if (!Contains(x, y) || !IsPen()) return 0;
  return bytes_[static_cast<size_t>(y) * width_ + x];
}

void Surface::SetPen(int x, int y, uint8_t pen) {
  if (!Contains(x, y) || !IsPen()) return;
  // A pen has only as many bits as the surface has planes.
  const unsigned mask = depth_ >= 8 ? 0xFF : (1u << std::max(depth_, 0)) - 1;
  // With a depth of 4 the mask is 15, so pen 0x1F is stored as 15.
  bytes_[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(pen & mask);
}

uint32_t Surface::Rgb(int x, int y) const {
  if (!Contains(x, y) || IsPen()) return 0;
  return Decode(kind_, At(x, y));
}

void Surface::SetRgb(int x, int y, uint32_t rgb) {
  if (!Contains(x, y) || IsPen()) return;
  uint8_t *p = At(x, y);
  uint8_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  switch (kind_) {
    case PixelKind::Rgb15:
    case PixelKind::Rgb16: {
      uint16_t v = Pack(kind_, rgb);
      p[0] = v & 0xFF;
      p[1] = v >> 8;
      break;
    }
    case PixelKind::Rgb24: p[0] = r; p[1] = g; p[2] = b; break;
    case PixelKind::Rgb32: p[0] = 0; p[1] = r; p[2] = g; p[3] = b; break;
    case PixelKind::Pen: break;
  }
}

// Writing this value back with SetRaw restores the pixel exactly, since a colour read here is
// already quantized.
uint32_t Surface::Raw(int x, int y) const { return IsPen() ? Pen(x, y) : Rgb(x, y); }

void Surface::SetRaw(int x, int y, uint32_t value) {
  if (IsPen())
    SetPen(x, y, static_cast<uint8_t>(value));
  else
    SetRgb(x, y, value);
}

// For x = -3 and n = 10 on a surface 5 wide, skip is 3, x becomes 0 and n becomes min(7, 5) = 5. A
// row starting past the right edge ends with n at or below 0. Callers must move their own buffer
// on by skip.
bool Surface::ClipRow(int &x, int y, int &n, int &skip) const {
  skip = x < 0 ? -x : 0;
  if (y < 0 || y >= height_ || skip >= n) return false;
  x += skip;
  n = std::min(n - skip, width_ - x);
  return n > 0;
}

void Surface::SetPenRow(int x, int y, const uint8_t *pens, int n) {
  int skip = 0;
  if (!IsPen() || !ClipRow(x, y, n, skip)) return;
  pens += skip;
  const unsigned mask = depth_ >= 8 ? 0xFF : (1u << std::max(depth_, 0)) - 1;
  uint8_t *row = At(x, y);
  if (mask == 0xFF) {
    std::memcpy(row, pens, static_cast<size_t>(n));
  } else {
    for (int i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(pens[i] & mask);
  }
}

void Surface::PenRow(int x, int y, uint8_t *pens, int n) const {
  int skip = 0;
  if (IsPen() && ClipRow(x, y, n, skip)) std::memcpy(pens + skip, At(x, y), static_cast<size_t>(n));
}

void Surface::RgbRow(int x, int y, uint32_t *rgb, int n) const {
  int skip = 0;
  if (IsPen() || !ClipRow(x, y, n, skip)) return;
  const uint8_t *p = At(x, y);
  const int bpp = BytesPerPixel(kind_);
  for (int i = 0; i < n; ++i, p += bpp) rgb[skip + i] = Decode(kind_, p);
}

void Surface::RgbBytesRow(int x, int y, uint8_t *rgb, int n) const {
  int skip = 0;
  if (IsPen() || !ClipRow(x, y, n, skip)) return;
  const uint8_t *p = At(x, y);
  uint8_t *out = rgb + 3 * skip;
  // Rgb24 is already stored as R, G, B, so the row needs no decoding.
  if (kind_ == PixelKind::Rgb24) {
    std::memcpy(out, p, 3 * static_cast<size_t>(n));
    return;
  }
  const int bpp = BytesPerPixel(kind_);
  for (int i = 0; i < n; ++i, p += bpp, out += 3) {
    const uint32_t colour = Decode(kind_, p);
    out[0] = static_cast<uint8_t>(colour >> 16);
    out[1] = static_cast<uint8_t>(colour >> 8);
    out[2] = static_cast<uint8_t>(colour);
  }
}

namespace {

// Works on a row already clipped by SetRgbRow and checks nothing itself; the byte order must match
// Decode's.
void StoreRgb32Row(uint8_t *p, const uint32_t *rgb, int n) {
  for (int i = 0; i < n; ++i, p += 4) {
    p[0] = 0;
    p[1] = static_cast<uint8_t>(rgb[i] >> 16);
    p[2] = static_cast<uint8_t>(rgb[i] >> 8);
    p[3] = static_cast<uint8_t>(rgb[i]);
  }
}

void StoreRgb16Row(uint8_t *p, PixelKind kind, const uint32_t *rgb, int n) {
  for (int i = 0; i < n; ++i, p += 2) {
    const uint16_t v = Pack(kind, rgb[i]);
    p[0] = v & 0xFF;
    p[1] = v >> 8;
  }
}

}  // namespace

void Surface::SetRgbRow(int x, int y, const uint32_t *rgb, int n) {
  int skip = 0;
  if (IsPen() || !ClipRow(x, y, n, skip)) return;
  rgb += skip;
  uint8_t *p = At(x, y);
  switch (kind_) {
    case PixelKind::Rgb32: StoreRgb32Row(p, rgb, n); break;
    case PixelKind::Rgb24: StoreRgb24Row(p, rgb, n); break;
    case PixelKind::Rgb15:
    case PixelKind::Rgb16: StoreRgb16Row(p, kind_, rgb, n); break;
    case PixelKind::Pen: break;
  }
}

void Surface::Fill(uint32_t raw) {
  bytes_.Populate();
  // An empty surface gives a far corner of -1, which FillBox rejects before touching a pixel.
  FillBox(0, 0, width_ - 1, height_ - 1, raw);
}

// One pixel stored as SetRaw stores it, then copied: within the first row in
// doubling runs, then that row into the others. A whole large surface (every
// window resize) is filled at the speed of memory so, not a pixel at a time.
void Surface::FillBox(int x0, int y0, int x1, int y1, uint32_t raw) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  if (x0 > x1 || y0 > y1) return;
  // Masking or quantizing happens once here; the copies below repeat finished bytes.
  SetRaw(x0, y0, raw);
  uint8_t *first = At(x0, y0);
  const size_t rowBytes = static_cast<size_t>(x1 - x0 + 1) * BytesPerPixel(kind_);
  // For 7 pixels of 3 bytes the copies are 3, 6 and then 9 bytes, the last cut to fit 21. None is
  // longer than what is already done, so source and target never overlap, as memcpy requires.
  for (size_t done = BytesPerPixel(kind_); done < rowBytes; done *= 2)
    std::memcpy(first + done, first, std::min(done, rowBytes - done));
  const size_t stride = static_cast<size_t>(width_) * BytesPerPixel(kind_);
  for (int y = y0 + 1; y <= y1; ++y) std::memcpy(first + stride * (y - y0), first, rowBytes);
}

// The new surface is filled whole, then the old pixels are laid over it. Going from 100 x 50 to 60
// x 80 copies 60 x 50 and leaves rows 50 to 79 at fill. This surface is replaced only at the end,
// as the copy still reads it.
void Surface::Resize(int width, int height, uint32_t fill) {
  Surface bigger(width, height, kind_, depth_);
  bigger.Fill(fill);
  bigger.CopyFrom(*this, 0, 0, width_, height_, 0, 0);
  *this = std::move(bigger);
}

void Surface::CopyFrom(const Surface &src, int sx, int sy, int w, int h, int dx, int dy) {
  if (src.kind_ != kind_) return;
  // Clip the source rectangle to both surfaces, moving the destination with it.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  // With sy = -2, h = 10 and dy = 3 this leaves sy = 0, h = 8 and dy = 5, so each remaining row
  // still lands where it would have.
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  // Runs after the source is clipped, as that can only raise dx; raising sx here in turn cannot
  // make it negative again.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  // Cuts the right and bottom edges. A rectangle wholly outside either surface gives zero or less,
  // and nothing is copied.
  w = std::min({w, src.width_ - sx, width_ - dx});
  h = std::min({h, src.height_ - sy, height_ - dy});
  if (w <= 0 || h <= 0) return;
  const int bpp = BytesPerPixel(kind_);
  // Within one surface a copy downwards must take the rows from the bottom up.
  const bool upwards = &src == this && dy > sy;
  for (int i = 0; i < h; ++i) {
    // Moving rows 0 to 2 down by one from the top would overwrite row 1 before it was read and
    // repeat row 0 all the way down.
    const int row = upwards ? h - 1 - i : i;
    const uint8_t *from = &src.bytes_[(static_cast<size_t>(sy + row) * src.width_ + sx) * bpp];
    uint8_t *to = &bytes_[(static_cast<size_t>(dy + row) * width_ + dx) * bpp];
    // A sideways move within one surface overlaps inside the row itself, which memmove allows and
    // memcpy does not.
    std::memmove(to, from, static_cast<size_t>(w) * bpp);
  }
}

}  // namespace host
