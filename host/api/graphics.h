// graphics: bitmaps, rastports, drawing, the 8-pixel font and colour maps.
// Who calls: the render driver (line and image writes), the palette display, the
// zoom box (pixel complement), the information window (text), the image writers
// (row reads, planar bitmaps).
#pragma once
#include <cstdint>

#include "exec.h"

namespace host { class Surface; }

// Bitmap flags of AllocBitMap.
constexpr uint32_t BMF_CLEAR = 1;
constexpr uint32_t BMF_DISPLAYABLE = 2;

// A bitmap. Palette bitmaps without a friend are planar, as the platform keeps
// them: Depth planes of BytesPerRow bytes per row (whole 16-bit words), bit i of a
// pixel's pen in plane i, byte x / 8, bit 7 - x % 8. Bitmaps of the screen and its
// windows, and friends of them, keep their pixels in the layer's own chunky or
// true-colour storage; their Planes are null.
struct BitMap {
  uint16_t BytesPerRow;
  uint16_t Rows;
  uint8_t Flags;
  uint8_t Depth;
  uint8_t *Planes[8];
  host::Surface *Storage;  // the layer's pixels; null for planar bitmaps
};

struct TextAttr {
  const char *ta_Name;
  uint16_t ta_YSize;
  uint8_t ta_Style;
  uint8_t ta_Flags;
};

struct TextFont {
  const char *Name;
  uint16_t tf_YSize;
  uint16_t tf_XSize;
  uint16_t tf_Baseline;
};

struct Layer;  // the layer of a window's rastport (intuition.h)

constexpr uint8_t JAM1 = 0;
constexpr uint8_t JAM2 = 1;
constexpr uint8_t COMPLEMENT = 2;

struct RastPort {
  struct Layer *Layer;     // null: draws straight into BitMap
  struct BitMap *BitMap;
  TextFont *Font;
  uint8_t FgPen;
  uint8_t BgPen;
  uint8_t DrawMode;
  int16_t cp_x, cp_y;  // the pen position; text is drawn with cp_y as baseline
  uint32_t FgRGB;      // true-colour value of FgPen's colour (0x00RRGGBB)
  uint32_t BgRGB;
};

// The colour map of a viewport: ColorTable points to one 12-bit word 0x0RGB per
// pen. Setting a pen writes its word into whatever table the pointer designates at
// that moment; the program may point it at a table of its own.
struct ColorMap {
  uint16_t Count;
  uint16_t *ColorTable;
  uint32_t VPModeID;  // the display mode identifier
};

struct ViewPort {
  struct ColorMap *ColorMap;
  uint16_t Modes;  // 0x8000 high resolution, 0x0004 interlace
};

struct GraphicsLibrary {
  Library Lib;
  TextFont *DefaultFont;  // the system's default font (8 pixels high)
};

void InitRastPort(RastPort *rp);
void SetAPen(RastPort *rp, uint32_t pen);
void SetBPen(RastPort *rp, uint32_t pen);
void SetDrMd(RastPort *rp, uint32_t drawMode);
void Move(RastPort *rp, int32_t x, int32_t y);
void Text(RastPort *rp, const char *string, uint32_t count);
int32_t TextLength(RastPort *rp, const char *string, uint32_t count);
void SetFont(RastPort *rp, TextFont *font);
TextFont *OpenFont(TextAttr *textAttr);
void CloseFont(TextFont *font);

// Corners included.
void RectFill(RastPort *rp, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
// The whole rastport to one pen.
void SetRast(RastPort *rp, uint32_t pen);
// A pen on palette bitmaps; -1 outside the rastport.
int32_t ReadPixel(RastPort *rp, int32_t x, int32_t y);
// In COMPLEMENT mode every plane of the pixel is inverted, whatever the pen.
int32_t WritePixel(RastPort *rp, int32_t x, int32_t y);
// One row of pen bytes; tempRP must be a rastport without a layer with a bitmap of
// at least the row's width. The array must hold the width rounded up to 16.
int32_t ReadPixelLine8(RastPort *rp, uint32_t xStart, uint32_t yStart, uint32_t width,
                       uint8_t *array, RastPort *tempRP);
int32_t WritePixelLine8(RastPort *rp, uint32_t xStart, uint32_t yStart, uint32_t width,
                        uint8_t *array, RastPort *tempRP);

// Null when there is not enough memory (or an injected failure). With a friend
// that is a screen bitmap the new one keeps its pixels the same way.
BitMap *AllocBitMap(uint32_t sizeX, uint32_t sizeY, uint32_t depth, uint32_t flags,
                    BitMap *friendBitmap);
void FreeBitMap(BitMap *bm);
// What a bitmap can tell of itself.
constexpr uint32_t BMA_HEIGHT = 0;
constexpr uint32_t BMA_DEPTH = 4;
constexpr uint32_t BMA_WIDTH = 8;
uint32_t GetBitMapAttr(BitMap *bm, uint32_t attribute);

void SetRGB4(ViewPort *vp, int32_t pen, uint32_t red, uint32_t green, uint32_t blue);
// Components left-justified in 32 bits (an 8-bit value times 0x01000000).
void SetRGB32(ViewPort *vp, uint32_t pen, uint32_t red, uint32_t green, uint32_t blue);
void LoadRGB4(ViewPort *vp, const uint16_t *colors, int32_t count);
