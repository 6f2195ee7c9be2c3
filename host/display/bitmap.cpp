// Bitmaps: the program's off-screen ones (planar, or kept like their friend), the
// screen's and windows' own, and the pixel access that drawing uses on all of them.
#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "exec.h"
#include "graphics.h"
#include "internal.h"
#include "surface.h"

namespace host {
namespace {

// A record owns the pixels of one bitmap, and the address of its bm member is both the pointer
// handed out and the key in Records(). Either planes or surface holds the pixels; bm.Planes and
// bm.Storage merely point into them, so they dangle once the record is erased.
struct BitMapRecord {
  BitMap bm{};
  int width = 0;          // in pixels; planar rows are longer, to whole words
  bool counted = false;   // given to the program by AllocBitMap
  uint32_t bytes = 0;     // what the accounting holds for it
  uint32_t memory = 0;    // and of which kind
  std::vector<uint8_t> planes;
  std::unique_ptr<Surface> surface;
};

std::unordered_map<const BitMap *, std::unique_ptr<BitMapRecord>> &Records() {
  static std::unordered_map<const BitMap *, std::unique_ptr<BitMapRecord>> records;
  return records;
}

// Looks up the address without dereferencing it, so null or a foreign pointer simply gives null.
BitMapRecord *Find(const BitMap *bm) {
  auto it = Records().find(bm);
  return it == Records().end() ? nullptr : it->second.get();
}

// The depth a true-colour surface of that kind shows.
int ColourDepth(PixelKind kind) {
  switch (kind) {
    case PixelKind::Rgb15: return 15;
    case PixelKind::Rgb16: return 16;
    case PixelKind::Rgb24: return 24;
    default: return 32;
  }
}

std::unique_ptr<BitMapRecord> SurfaceRecord(int width, int height, PixelKind kind, int depth) {
  auto rec = std::make_unique<BitMapRecord>();
  rec->width = width;
  rec->surface = std::make_unique<Surface>(width, height, kind, depth);
  // The field has 16 bits, so a wide row saturates: 20000 pixels of four bytes would need 80000
  // and show 65535. The byte count below is worked out from the width instead.
  rec->bm.BytesPerRow = static_cast<uint16_t>(std::min(width * BytesPerPixel(kind), 0xFFFF));
  rec->bm.Rows = static_cast<uint16_t>(height);
  rec->bm.Depth = static_cast<uint8_t>(depth);
  rec->bm.Storage = rec->surface.get();
  rec->bytes = static_cast<uint32_t>(width) * height * BytesPerPixel(kind);
  return rec;
}

std::unique_ptr<BitMapRecord> PlanarRecord(int width, int height, int depth) {
  auto rec = std::make_unique<BitMapRecord>();
  rec->width = width;
  // Rows are rounded up to 16-bit words: 16 pixels take 2 bytes, 17 take 4.
  const int bytesPerRow = 2 * ((width + 15) / 16);
  const size_t planeBytes = static_cast<size_t>(bytesPerRow) * height;
  rec->planes.assign(planeBytes * depth, 0);
  rec->bm.BytesPerRow = static_cast<uint16_t>(bytesPerRow);
  rec->bm.Rows = static_cast<uint16_t>(height);
  rec->bm.Depth = static_cast<uint8_t>(depth);
  // The planes lie one after another in a single vector, which must not be resized while these
  // pointers are in use. Depth must not exceed 8, the size of Planes; AllocBitMap sends only such
  // depths here.
  for (int i = 0; i < depth; ++i) rec->bm.Planes[i] = rec->planes.data() + planeBytes * i;
  rec->bytes = static_cast<uint32_t>(rec->planes.size());
  return rec;
}

long hostFailAt = 0, hostAllocations = 0;

// The host's own memory behind a platform call: a shortage (real, or one a test
// injects) fails the call as the platform's would, instead of ending the program.
template <typename Make>
std::unique_ptr<BitMapRecord> Allocated(Make make) {
  try {
    // Zero switches the injection off. Otherwise the nth attempt and all after it fail, until
    // FailHostAllocation sets a new count.
    if (hostFailAt && ++hostAllocations >= hostFailAt) throw std::bad_alloc();
    return make();
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

BitMap *Keep(std::unique_ptr<BitMapRecord> rec) {
  // Moving the unique_ptr leaves the record where it is on the heap, so bm stays valid after the
  // move.
  BitMap *bm = &rec->bm;
  Records()[bm] = std::move(rec);
  return bm;
}

int PlanarWidth(const BitMap *bm) {
  const BitMapRecord *rec = Find(bm);
  // A BitMap without a record has only its row length to go by, so its width includes any padding
  // bits.
  return rec ? rec->width : bm->BytesPerRow * 8;
}

}  // namespace

void FailHostAllocation(long nth) {
  hostFailAt = nth;
  hostAllocations = 0;
}

// The record keeps counted false and takes nothing from the emulated memory, so it must be ended
// with DestroySurfaceBitMap; FreeBitMap refuses it.
BitMap *CreateSurfaceBitMap(int width, int height, int depth) {
  const PixelKind kind = KindForDepth(depth);
  auto rec = Allocated([&] {
    return SurfaceRecord(width, height, kind, kind == PixelKind::Pen ? depth : ColourDepth(kind));
  });
  return rec ? Keep(std::move(rec)) : nullptr;
}

void DestroySurfaceBitMap(BitMap *bm) {
  const BitMapRecord *rec = Find(bm);
  // Null passes without a report, and the erase below then finds nothing to remove.
  if (bm && (!rec || rec->counted)) {
    ReportFault("DestroySurfaceBitMap of a bitmap that is not the screen's or a window's");
    return;
  }
  Records().erase(bm);
}

Canvas::Canvas(BitMap *bm) : bm_(bm), surface_(bm->Storage) {
  if (surface_) {
    width_ = surface_->Width();
    height_ = surface_->Height();
    hasPens_ = surface_->IsPen();
    depth_ = hasPens_ ? std::clamp(surface_->Depth(), 0, 8) : surface_->Depth();
  } else {
    width_ = PlanarWidth(bm);
    height_ = bm->Rows;
    depth_ = std::min<int>(bm->Depth, 8);
    hasPens_ = true;
  }
}

uint32_t Canvas::PlanarPen(int x, int y) const {
  // Pixel x = 10 lies in byte 1 of its row, at bit 7 - 2 = 5; the same byte offset holds in every
  // plane.
  const size_t byte = static_cast<size_t>(y) * bm_->BytesPerRow + x / 8;
  const int bit = 7 - x % 8;
  uint32_t pen = 0;
  for (int i = 0; i < depth_; ++i)
    if (bm_->Planes[i]) pen |= ((bm_->Planes[i][byte] >> bit) & 1u) << i;
  return pen;
}

void Canvas::SetPlanarPen(int x, int y, uint32_t pen) {
  const size_t byte = static_cast<size_t>(y) * bm_->BytesPerRow + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  // Planes whose pen bit is 0 are cleared too, so nothing of the old pen remains. Pen bits at or
  // above the depth are dropped.
  for (int i = 0; i < depth_; ++i) {
    if (!bm_->Planes[i]) continue;
    if (pen >> i & 1)
      bm_->Planes[i][byte] |= bit;
    else
      bm_->Planes[i][byte] &= static_cast<uint8_t>(~bit);
  }
}

uint32_t Canvas::Value(int x, int y) const {
  // Outside the bitmap the result is 0, which is also a valid pixel value; a caller that must tell
  // them apart has to ask Contains first.
  if (!Contains(x, y)) return 0;
  return surface_ ? surface_->Raw(x, y) : PlanarPen(x, y);
}

void Canvas::SetValue(int x, int y, uint32_t value) {
  if (!Contains(x, y)) return;
  if (surface_)
    surface_->SetRaw(x, y, value);
  else
    SetPlanarPen(x, y, value);
}

void Canvas::Fill(uint32_t value) {
  if (surface_) {
    surface_->Fill(value);
    return;
  }
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPlanarPen(x, y, value);
}

// One bit per plane for pens, so depth 4 gives 0x0F; true colour uses all 24 colour bits.
uint32_t Canvas::ComplementMask() const { return hasPens_ ? (1u << depth_) - 1 : 0xFFFFFF; }

uint32_t Canvas::ValueOfPen(int pen) const {
  // Pens wrap at the depth: pen 17 on a 4-plane bitmap becomes 1. On true colour the pen is
  // resolved through the display's map at the time of the call.
  return hasPens_ ? static_cast<uint32_t>(pen) & ComplementMask() : PenRgb(DisplayColorMap(), pen);
}

uint32_t Canvas::ColourOf(uint32_t value) const {
  return hasPens_ ? PenRgb(DisplayColorMap(), static_cast<int>(value)) : value;
}

}  // namespace host

BitMap *AllocBitMap(uint32_t sizeX, uint32_t sizeY, uint32_t depth, uint32_t flags,
                    BitMap *friendBitmap) {
  using namespace host;
  if (sizeX == 0 || sizeY == 0 || sizeX > 0xFFFF || sizeY > 0xFFFF || depth == 0 || depth > 32) {
    ReportFault("AllocBitMap of " + std::to_string(sizeX) + " x " + std::to_string(sizeY) +
                " pixels and depth " + std::to_string(depth) + ": no such bitmap");
    return nullptr;
  }
  const int w = static_cast<int>(sizeX), h = static_cast<int>(sizeY), d = static_cast<int>(depth);
  const Surface *like = friendBitmap ? friendBitmap->Storage : nullptr;
  // A planar friend has no Storage and so counts as no friend. A friend with a surface decides
  // both kind and depth, and the depth asked for is then ignored.
  const bool planar = !like && d <= 8;
  const PixelKind kind = like ? like->Kind() : KindForDepth(d);
  const int surfaceDepth = like ? like->Depth() : ColourDepth(kind);
  // Computed in 64 bits so that large sizes cannot wrap before the limit check below. A planar 320
  // x 200 bitmap of depth 5 takes 2 * 20 * 200 * 5 = 40000 bytes.
  const uint64_t bytes = planar ? uint64_t{2} * ((sizeX + 15) / 16) * sizeY * depth
                                : uint64_t{sizeX} * sizeY * BytesPerPixel(kind);
  // Planar bitmaps live in chip memory; the others stand for a graphics card's
  // memory, which is counted as fast memory (a screen-sized friend of the default
  // true-colour screen is larger than all chip memory).
  const uint32_t memory = planar ? MEMF_CHIP : MEMF_FAST;
  if (bytes > 0xFFFFFFFFu || !TakeMemory(static_cast<uint32_t>(bytes), memory)) return nullptr;
  std::unique_ptr<BitMapRecord> rec = Allocated([&] {
    return planar ? PlanarRecord(w, h, d) : SurfaceRecord(w, h, kind, surfaceDepth);
  });
  if (!rec) {
    // The emulated memory was taken before the host allocation was tried, so it must be given back
    // here.
    ReleaseMemory(static_cast<uint32_t>(bytes), memory);
    return nullptr;
  }
  // Every bitmap starts cleared, so BMF_CLEAR needs nothing more.
  rec->bm.Flags = static_cast<uint8_t>(flags);
  // From here on FreeBitMap accepts the bitmap and DestroySurfaceBitMap refuses it.
  rec->counted = true;
  rec->bytes = static_cast<uint32_t>(bytes);  // exactly what was taken
  rec->memory = memory;
  return Keep(std::move(rec));
}

void FreeBitMap(BitMap *bm) {
  using namespace host;
  if (!bm) return;
  BitMapRecord *rec = Find(bm);
  if (!rec || !rec->counted) {
    ReportFault("FreeBitMap of a bitmap that AllocBitMap did not give");
    return;
  }
  // Erasing destroys the record, so its size and memory kind have to be used first.
  ReleaseMemory(rec->bytes, rec->memory);
  Records().erase(bm);
}

uint32_t GetBitMapAttr(BitMap *bm, uint32_t attribute) {
  if (!bm) return 0;
  const host::Canvas pixels(bm);
  switch (attribute) {
    case BMA_WIDTH: return static_cast<uint32_t>(pixels.Width());
    case BMA_HEIGHT: return static_cast<uint32_t>(pixels.Height());
    // Read from the bitmap rather than the Canvas, which limits pen depths to 8.
    case BMA_DEPTH: return bm->Storage ? static_cast<uint32_t>(bm->Storage->Depth()) : bm->Depth;
  }
  return 0;
}
