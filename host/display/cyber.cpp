// True-colour modes and the pixel operations on colours: rectangles from and to
// buffers, single pixels. On pen bitmaps colours are read as the pens show them,
// and colour writes are ignored.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cybergraphics.h"
#include "internal.h"
#include "surface.h"

namespace {

constexpr uint32_t kCyberModeBase = 0x40000000;

// The pixel formats GetCyberIDAttr reports, one per true-colour depth.
enum PixelFormat : uint32_t { kFormat555 = 1, kFormat565 = 2, kFormatRgb24 = 3, kFormatArgb32 = 4 };

int CyberDepth(uint32_t displayID) {
  if ((displayID & 0xFFFF0000) != kCyberModeBase) return 0;
  const int depth = static_cast<int>(displayID & 0xFFFF);
  return depth == 15 || depth == 16 || depth == 24 || depth == 32 ? depth : 0;
}

int FormatBytes(uint8_t format) {
  if (format == RECTFMT_RGB) return 3;
  if (format == RECTFMT_ARGB) return 4;
  return 0;
}

uint32_t LoadPixel(const uint8_t *p, uint8_t format) {
  if (format == RECTFMT_RGB) return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word & 0xFFFFFF;
}

void StorePixel(uint8_t *p, uint8_t format, uint32_t rgb) {
  if (format == RECTFMT_RGB) {
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    return;
  }
  std::memcpy(p, &rgb, sizeof rgb);
}

// The part of a sizeX x sizeY rectangle at (x, y) that lies on the bitmap.
struct Span {
  int x0, y0, x1, y1;
};

// Whole rows of a screen's or window's surface in a pixel array's format, as
// the pixels read one at a time would give them: Save Image (bmp) reads every
// row of a true-colour image so.
class RowReader {
 public:
  RowReader(const host::Surface &surface, uint8_t format, int n)
      : s_(surface), format_(format), n_(n) {
    if (!s_.IsPen() && format_ == RECTFMT_RGB) return;
    words_.resize(static_cast<size_t>(n));
    if (!s_.IsPen()) return;
    pens_.resize(static_cast<size_t>(n));
    for (int pen = 0; pen < 256; ++pen)
      colours_[pen] = host::PenRgb(host::DisplayColorMap(), pen);
  }

  void Read(int x, int y, uint8_t *dest) {
    if (words_.empty()) {
      s_.RgbBytesRow(x, y, dest, n_);
      return;
    }
    if (s_.IsPen()) {
      s_.PenRow(x, y, pens_.data(), n_);
      for (int i = 0; i < n_; ++i) words_[i] = colours_[pens_[i]];
    } else {
      s_.RgbRow(x, y, words_.data(), n_);
    }
    const int bytes = FormatBytes(format_);
    for (int i = 0; i < n_; ++i, dest += bytes) StorePixel(dest, format_, words_[i]);
  }

 private:
  const host::Surface &s_;
  uint8_t format_;
  int n_;
  std::vector<uint32_t> words_;
  std::vector<uint8_t> pens_;
  uint32_t colours_[256] = {};
};

bool ClipRect(const host::Drawing &draw, int x, int y, int sizeX, int sizeY, Span &span) {
  span = {x, y, x + sizeX - 1, y + sizeY - 1};
  return sizeX > 0 && sizeY > 0 && draw.Clip(span.x0, span.y0, span.x1, span.y1);
}

}  // namespace

bool IsCyberModeID(uint32_t displayID) { return CyberDepth(displayID) != 0; }

uint32_t GetCyberIDAttr(uint32_t attribute, uint32_t displayID) {
  const int depth = CyberDepth(displayID);
  if (depth == 0) return 0;
  switch (attribute) {
    case CYBRIDATTR_PIXFMT:
      return depth == 15 ? kFormat555 : depth == 16 ? kFormat565 : depth == 24 ? kFormatRgb24 : kFormatArgb32;
    case CYBRIDATTR_WIDTH: return static_cast<uint32_t>(host::ScreenWidth());
    case CYBRIDATTR_HEIGHT: return static_cast<uint32_t>(host::ScreenHeight());
    case CYBRIDATTR_DEPTH: return static_cast<uint32_t>(depth);
    case CYBRIDATTR_BPPIX: return static_cast<uint32_t>(host::BytesPerPixel(host::KindForDepth(depth)));
  }
  return 0;
}

uint32_t WritePixelArray(const void *srcRect, uint16_t srcX, uint16_t srcY, uint16_t srcMod,
                         RastPort *rp, uint16_t destX, uint16_t destY, uint16_t sizeX,
                         uint16_t sizeY, uint8_t srcFormat) {
  const int bytes = FormatBytes(srcFormat);
  if (bytes == 0 || !srcRect) {
    host::ReportFault("WritePixelArray of format " + std::to_string(srcFormat) + (srcRect ? "" : " without pixels"));
    return 0;
  }
  host::Drawing draw(rp, true, "WritePixelArray");
  Span span;
  if (!draw.Valid() || draw.Pixels().HasPens() || !ClipRect(draw, destX, destY, sizeX, sizeY, span)) return 0;
  const uint8_t *src = static_cast<const uint8_t *>(srcRect);
  host::Surface *surface = draw.Pixels().Backing();
  std::vector<uint32_t> words;
  for (int y = span.y0; y <= span.y1; ++y) {
    const uint8_t *row = src + size_t{srcMod} * (srcY + y - destY) + size_t(bytes) * (srcX + span.x0 - destX);
    if (surface) {
      // A whole row at once: every true-colour image reaches the window this way,
      // straight from the words when they are aligned as the program's buffer is.
      const int n = span.x1 - span.x0 + 1;
      if (srcFormat == RECTFMT_ARGB && reinterpret_cast<uintptr_t>(row) % alignof(uint32_t) == 0) {
        surface->SetRgbRow(span.x0, y, reinterpret_cast<const uint32_t *>(row), n);
        continue;
      }
      words.resize(static_cast<size_t>(n));
      for (size_t i = 0; i < words.size(); ++i, row += bytes) words[i] = LoadPixel(row, srcFormat);
      surface->SetRgbRow(span.x0, y, words.data(), n);
      continue;
    }
    for (int x = span.x0; x <= span.x1; ++x, row += bytes) draw.Pixels().SetValue(x, y, LoadPixel(row, srcFormat));
  }
  draw.Changed(span.x0, span.y0, span.x1, span.y1);
  return static_cast<uint32_t>(span.x1 - span.x0 + 1) * static_cast<uint32_t>(span.y1 - span.y0 + 1);
}

uint32_t ReadPixelArray(void *destRect, uint16_t destX, uint16_t destY, uint16_t destMod,
                        RastPort *rp, uint16_t srcX, uint16_t srcY, uint16_t sizeX,
                        uint16_t sizeY, uint8_t destFormat) {
  const int bytes = FormatBytes(destFormat);
  if (bytes == 0 || !destRect) {
    host::ReportFault("ReadPixelArray of format " + std::to_string(destFormat) + (destRect ? "" : " without a buffer"));
    return 0;
  }
  host::Drawing draw(rp, false, "ReadPixelArray");
  Span span;
  if (!draw.Valid() || !ClipRect(draw, srcX, srcY, sizeX, sizeY, span)) return 0;
  const host::Canvas &pixels = draw.Pixels();
  uint8_t *dest = static_cast<uint8_t *>(destRect);
  std::optional<RowReader> rows;
  if (pixels.Backing()) rows.emplace(*pixels.Backing(), destFormat, span.x1 - span.x0 + 1);
  for (int y = span.y0; y <= span.y1; ++y) {
    uint8_t *row = dest + size_t{destMod} * (destY + y - srcY) + size_t(bytes) * (destX + span.x0 - srcX);
    if (rows) {
      rows->Read(span.x0, y, row);
      continue;
    }
    for (int x = span.x0; x <= span.x1; ++x, row += bytes)
      StorePixel(row, destFormat, pixels.ColourOf(pixels.Value(x, y)));
  }
  return static_cast<uint32_t>(span.x1 - span.x0 + 1) * static_cast<uint32_t>(span.y1 - span.y0 + 1);
}

// 0xFFFFFFFF outside the rastport: no colour has its top byte set.
uint32_t ReadRGBPixel(RastPort *rp, uint16_t x, uint16_t y) {
  host::Drawing draw(rp, false, "ReadRGBPixel");
  if (!draw.Valid() || !draw.Pixels().Contains(x, y)) return 0xFFFFFFFF;
  return draw.Pixels().ColourOf(draw.Pixels().Value(x, y));
}

// -1 when nothing was written: outside the rastport, or a pen bitmap.
int32_t WriteRGBPixel(RastPort *rp, uint16_t x, uint16_t y, uint32_t argb) {
  host::Drawing draw(rp, true, "WriteRGBPixel");
  if (!draw.Valid() || draw.Pixels().HasPens() || !draw.Pixels().Contains(x, y)) return -1;
  draw.Pixels().SetValue(x, y, argb & 0xFFFFFF);
  draw.Changed(x, y, x, y);
  return 0;
}
