// Pixel storage of the layer and the graphics helpers that the screen and window
// code builds on. Not for the program: its include folder is the display layer's.
#pragma once
#include <cstdint>
#include <optional>

#include "pixel_bytes.h"

struct BitMap;
struct ColorMap;
struct Layer;
struct RastPort;
struct TextFont;

namespace host {

// How a surface keeps its pixels: one pen byte, or a colour stored as the depth
// holds it (5-5-5, 5-6-5, 8-8-8, 8-8-8 in 32 bits), so that what is read back is
// what the screen can show.
enum class PixelKind { Pen, Rgb15, Rgb16, Rgb24, Rgb32 };

PixelKind KindForDepth(int depth);  // 4..8 Pen; 15, 16, 24, 32
int BytesPerPixel(PixelKind kind);  // 1, 2, 2, 3, 4
// The colour a true-colour kind keeps of rgb (0x00RRGGBB), expanded back to 8
// bits per gun as the screen shows it.
uint32_t Quantize(PixelKind kind, uint32_t rgb);

class Surface {
 public:
  Surface(int width, int height, PixelKind kind, int depth);
  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelKind Kind() const { return kind_; }
  int Depth() const { return depth_; }  // planes of a pen surface; 15..32 otherwise
  bool IsPen() const { return kind_ == PixelKind::Pen; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pen surfaces.
  uint8_t Pen(int x, int y) const;
  void SetPen(int x, int y, uint8_t pen);
  // True-colour surfaces (0x00RRGGBB; SetRgb quantizes).
  uint32_t Rgb(int x, int y) const;
  void SetRgb(int x, int y, uint32_t rgb);
  // Whichever the kind holds, as a raw value (a pen, or a quantized colour).
  uint32_t Raw(int x, int y) const;
  void SetRaw(int x, int y, uint32_t value);

  // A row at once, clipped to the surface: the whole-row pen writes and the
  // true-colour pixel arrays of every image go through here.
  void SetPenRow(int x, int y, const uint8_t *pens, int n);
  void SetRgbRow(int x, int y, const uint32_t *rgb, int n);
  // And read, likewise clipped: the places of pixels outside the surface (and of
  // every pixel when the kind is not the one asked for) keep what they held.
  // Saving an image reads every row of it so. RgbBytesRow gives R, G, B bytes.
  void PenRow(int x, int y, uint8_t *pens, int n) const;
  void RgbRow(int x, int y, uint32_t *rgb, int n) const;
  void RgbBytesRow(int x, int y, uint8_t *rgb, int n) const;

  void Fill(uint32_t raw);
  // A rectangle (corners included, clipped) of one raw value.
  void FillBox(int x0, int y0, int x1, int y1, uint32_t raw);
  // Keeps the overlapping top-left part; new pixels get the raw value fill.
  void Resize(int width, int height, uint32_t fill);
  // Copies a rectangle of another surface of the same kind, clipped to both.
  void CopyFrom(const Surface &src, int sx, int sy, int w, int h, int dx, int dy);

 private:
  // Clips the row of n pixels from (x, y): false when nothing is left; skip is
  // how many were cut at the left.
  bool ClipRow(int &x, int y, int &n, int &skip) const;
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(y) * width_ + x) * BytesPerPixel(kind_);
  }
  uint8_t *At(int x, int y) { return &bytes_[Offset(x, y)]; }
  const uint8_t *At(int x, int y) const { return &bytes_[Offset(x, y)]; }
  int width_, height_;
  PixelKind kind_;
  int depth_;
  PixelBytes bytes_;
};

// A bitmap for the screen or a window, keeping its pixels in a Surface (not
// counted as the program's memory). Freed with DestroySurfaceBitMap.
BitMap *CreateSurfaceBitMap(int width, int height, int depth);
void DestroySurfaceBitMap(BitMap *bm);

// Colour maps: 2^depth pens (at least 256 entries of 12-bit table for true-colour
// screens), 8 bits per gun kept by the layer beside the 12-bit table.
ColorMap *CreateColorMap(int count, uint32_t modeId);
void DestroyColorMap(ColorMap *cm);
uint32_t PenRgb(const ColorMap *cm, int pen);  // 0x00RRGGBB of a pen as shown
// The colour map of the one screen, used to turn pens into colours when drawing
// on true-colour bitmaps (set by the screen code).
void SetDisplayColorMap(ColorMap *cm);
ColorMap *DisplayColorMap();

// The pixels of any bitmap as drawing sees them: planar bitmaps and those kept
// in a Surface alike. A value is a pen on pen surfaces and planar bitmaps, and a
// colour 0x00RRGGBB on true-colour ones.
class Canvas {
 public:
  explicit Canvas(BitMap *bm);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool HasPens() const { return hasPens_; }
  // The surface behind a screen or window bitmap (null for a planar one).
  Surface *Backing() const { return surface_; }
  uint32_t Value(int x, int y) const;
  void SetValue(int x, int y, uint32_t value);
  void Fill(uint32_t value);
  // What COMPLEMENT inverts: every plane of a pen, or all 24 bits of a colour.
  uint32_t ComplementMask() const;
  // The value that draws a pen: the pen itself, or its colour as shown now.
  uint32_t ValueOfPen(int pen) const;
  // The colour a value shows.
  uint32_t ColourOf(uint32_t value) const;

 private:
  uint32_t PlanarPen(int x, int y) const;
  void SetPlanarPen(int x, int y, uint32_t pen);
  BitMap *bm_;
  Surface *surface_;
  int width_, height_, depth_;
  bool hasPens_;
};

// A drawing operation through a rastport, for its lifetime: the screen is brought
// up to date first when the rastport is the screen's own, and the changed pixels
// are reported to the window's layer at the end. Valid() is false (a fault has
// been reported) when the rastport or its bitmap is missing.
class Drawing {
 public:
  Drawing(RastPort *rp, bool writes, const char *operation);
  ~Drawing();
  Drawing(const Drawing &) = delete;
  Drawing &operator=(const Drawing &) = delete;
  bool Valid() const { return canvas_.has_value(); }
  Canvas &Pixels() { return *canvas_; }
  // Clips a rectangle (corners included) to the bitmap; false when nothing is left.
  bool Clip(int &x0, int &y0, int &x1, int &y1) const;
  // Marks a rectangle (corners included, already clipped) as changed.
  void Changed(int x0, int y0, int x1, int y1);
  // The values of the rastport's foreground and background pens.
  uint32_t Fg() const { return fg_; }
  uint32_t Bg() const { return bg_; }
  bool Complementing() const { return complement_; }
  // Draws one pixel of a pen's value in the rastport's draw mode (COMPLEMENT
  // inverts whatever the value); clipped.
  void Put(int x, int y, uint32_t value);

 private:
  RastPort *rp_;
  std::optional<Canvas> canvas_;
  uint32_t fg_ = 0, bg_ = 0, mask_ = 0;
  bool complement_ = false;
  bool damaged_ = false;
  int dx0_ = 0, dy0_ = 0, dx1_ = 0, dy1_ = 0;
};

// The one 8 x 8 font: the system default font and what OpenFont gives.
TextFont *DefaultFont();
// Eight rows of a character's glyph, bit 7 the leftmost pixel; printable ASCII and
// 0x80, the Right-Amiga sign; other codes are blank.
const uint8_t *Glyph(unsigned char code);

// ---- provided by the screen and window code (intuition side) ----

// Drawing through a window's rastport changed these pixels (window coordinates,
// corners included): the screen is composed again there.
void LayerDamaged(Layer *layer, int x0, int y0, int x1, int y1);
// The screen's own rastport is about to be read or written: pending composition
// is done first, so that it reads and draws what the screen shows. writes marks
// the picture as changed for presentation.
void ScreenAccess(bool writes);
// The bitmap of the screen, to recognise drawing through the screen's rastport.
BitMap *ScreenBitMap();

}  // namespace host
