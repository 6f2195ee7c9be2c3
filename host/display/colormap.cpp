// Colour maps: 8 bits per gun kept by the layer, the 12-bit words written into
// whatever table the map's ColorTable designates at that moment.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics.h"
#include "internal.h"
#include "surface.h"

namespace host {
namespace {

struct ColorMapRecord {
  ColorMap cm{};
  std::vector<uint16_t> table;  // the map's own 12-bit table
  std::vector<uint32_t> rgb;    // the registers, 0x00RRGGBB
};

std::unordered_map<const ColorMap *, std::unique_ptr<ColorMapRecord>> &Records() {
  static std::unordered_map<const ColorMap *, std::unique_ptr<ColorMapRecord>> records;
  return records;
}

ColorMapRecord *Find(const ColorMap *cm) {
  auto it = Records().find(cm);
  return it == Records().end() ? nullptr : it->second.get();
}

ColorMap *displayMap = nullptr;

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// The start colours, all different: the desktop's four pens, twelve plain
// colours, a 6 x 6 x 6 colour cube (its black and white corners lightened and
// darkened a little, as pens 1 and 2 have them) and a grey ramp.
uint32_t StartColour(int pen) {
  static constexpr std::array<uint32_t, 16> first = {
      0xAAAAAA, 0x000000, 0xFFFFFF, 0x6488B8, 0xEE4444, 0x44AA44, 0xEECC44, 0x4466CC,
      0xAA44AA, 0x44AAAA, 0x555555, 0xBBBBBB, 0xFF8800, 0x884400, 0x88FF88, 0x8888FF};
  if (pen < 16) return first[pen];
  if (pen < 16 + 216) {
    const int i = pen - 16;
    if (i == 0) return 0x111111;
    if (i == 215) return 0xF4F4F4;
    return Rgb(51 * (i / 36), 51 * (i / 6 % 6), 51 * (i % 6));
  }
  const uint32_t grey = static_cast<uint32_t>(8 + 10 * (pen - 232));
  return Rgb(grey, grey, grey);
}

uint16_t Word(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 20 & 0xF) << 8 | (rgb >> 12 & 0xF) << 4 | (rgb >> 4 & 0xF));
}

// Sets one pen: the register, the word in the designated table, and the screen
// shows the change at once.
void SetPen(ViewPort *vp, int pen, uint32_t rgb, uint16_t word, const char *operation) {
  ColorMapRecord *rec = vp ? Find(vp->ColorMap) : nullptr;
  if (!rec) {
    ReportFault(std::string(operation) + " on a viewport without a colour map");
    return;
  }
  if (pen < 0 || pen >= rec->cm.Count) return;
  rec->rgb[pen] = rgb;
  if (rec->cm.ColorTable) rec->cm.ColorTable[pen] = word;
  if (&rec->cm == displayMap) ScreenAccess(true);
}

uint32_t Widen4(uint32_t v) { return (v & 0xF) * 17; }

}  // namespace

ColorMap *CreateColorMap(int count, uint32_t modeId) {
  auto rec = std::make_unique<ColorMapRecord>();
  const int n = std::clamp(count, 1, 0xFFFF);
  rec->rgb.resize(n);
  rec->table.resize(n);
  for (int pen = 0; pen < n; ++pen) {
    rec->rgb[pen] = pen < 256 ? StartColour(pen) : 0;
    rec->table[pen] = Word(rec->rgb[pen]);
  }
  rec->cm.Count = static_cast<uint16_t>(n);
  rec->cm.ColorTable = rec->table.data();
  rec->cm.VPModeID = modeId;
  ColorMap *cm = &rec->cm;
  Records()[cm] = std::move(rec);
  return cm;
}

void DestroyColorMap(ColorMap *cm) {
  if (cm == displayMap) displayMap = nullptr;
  Records().erase(cm);
}

uint32_t PenRgb(const ColorMap *cm, int pen) {
  if (!cm) return pen >= 0 && pen < 256 ? StartColour(pen) : 0;
  const ColorMapRecord *rec = Find(cm);
  if (!rec || pen < 0 || pen >= static_cast<int>(rec->rgb.size())) return 0;
  return rec->rgb[pen];
}

void SetDisplayColorMap(ColorMap *cm) { displayMap = cm; }
ColorMap *DisplayColorMap() { return displayMap; }

}  // namespace host

void SetRGB32(ViewPort *vp, uint32_t pen, uint32_t red, uint32_t green, uint32_t blue) {
  const uint32_t rgb = host::Rgb(red >> 24, green >> 24, blue >> 24);
  host::SetPen(vp, static_cast<int>(std::min<uint32_t>(pen, 0xFFFF)), rgb, host::Word(rgb), "SetRGB32");
}

void SetRGB4(ViewPort *vp, int32_t pen, uint32_t red, uint32_t green, uint32_t blue) {
  const uint32_t rgb = host::Rgb(host::Widen4(red), host::Widen4(green), host::Widen4(blue));
  host::SetPen(vp, pen, rgb, host::Word(rgb), "SetRGB4");
}

void LoadRGB4(ViewPort *vp, const uint16_t *colors, int32_t count) {
  if (!colors) return;
  for (int32_t pen = 0; pen < count; ++pen) {
    const uint16_t w = colors[pen];
    SetRGB4(vp, pen, w >> 8, w >> 4, w);
  }
}
