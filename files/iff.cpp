// Save Image (iff): "Mand.iff", an ILBM picture with ByteRun1 rows.
#include "files/iff.h"

#include <cstdio>

#include "display/windows.h"
#include "files/packer.h"
#include "palette/palette.h"
#include "shared/screen.h"

BitMap *TmpBitMap, *NWBitMap;
RastPort VTmpRast, NWRast;
uint8_t *HeadBuf;
uint8_t *BodyBuf;
uint32_t BodyBufSize;
uint8_t *LineBuf;
uint32_t LineBufSize;

// Writes red, green and blue for each pen and returns the pointer past 3 * count bytes.
// Multiplying by 17 spreads 4 bits over the full byte: the word 0x0F80 becomes 255, 136, 0.
uint8_t *GetColors(uint8_t *dest, int32_t count) {
  const ColorMap *cm = WBScreen->ViewPort.ColorMap;
  for (int32_t n = 0; n < count; n++) {
    // Pens beyond the colour map have no colour: black.
    uint16_t word = n < cm->Count ? cm->ColorTable[n] : 0;
    *dest++ = static_cast<uint8_t>(((word >> 8) & 0xF) * 17);
    *dest++ = static_cast<uint8_t>(((word >> 4) & 0xF) * 17);
    *dest++ = static_cast<uint8_t>((word & 0xF) * 17);
  }
  return dest;
}

bool OpenTmpRast() {
  TmpBitMap = AllocBitMap(WWidth, 1, WDepth, BMF_CLEAR | BMF_DISPLAYABLE, WBScreen->BitMap);
  if (!TmpBitMap) return false;
  InitRastPort(&VTmpRast);
  // The pixel line calls want a temporary rastport without a layer, on a bitmap one row high.
  VTmpRast.Layer = nullptr;
  VTmpRast.BitMap = TmpBitMap;
  return true;
}

// Also works when nothing was opened, which FreeStorage relies on after a failed GetStorage.
void CloseTmpRast() {
  if (TmpBitMap) FreeBitMap(TmpBitMap);
  TmpBitMap = nullptr;
  VTmpRast.BitMap = nullptr;
}

uint32_t BuildIffHeader(uint8_t *head, int depth, uint16_t width, uint16_t height) {
  uint8_t *p = PutId(head, "FORM");
  // Skips the 4 bytes of the FORM length, which Save fills in once the body is packed.
  p = PutId(p + 4, "ILBM");
  p = PutLong(PutId(p, "BMHD"), 20);
  p = PutWord(PutWord(p, width), height);
  p = PutWord(PutWord(p, 0), 0);
  *p++ = static_cast<uint8_t>(depth);
  *p++ = 0;  // no mask
  *p++ = 1;  // ByteRun1
  *p++ = 0;
  p = PutWord(p, 0);  // transparent colour
  *p++ = 10;
  *p++ = 10;
  p = PutWord(PutWord(p, width), height);
  // Three bytes for each of the 1 << depth pens: 768 at depth 8, where the whole header takes 836
  // bytes. At depth 9 the colours alone would be 1536, more than HeadBufSize.
  p = PutLong(PutId(p, "CMAP"), 3u << depth);
  p = GetColors(p, 1 << depth);
  p = PutLong(PutLong(PutId(p, "CAMG"), 4), WBScreen->ViewPort.Modes);
  p = PutId(p, "BODY") + 4;
  return static_cast<uint32_t>(p - head);
}

uint32_t PackPlanes(BitMap *planes, int32_t row, int depth, uint8_t **out) {
  uint32_t packed = 0;
  const uint16_t bytesPerRow = planes->BytesPerRow;
  for (int i = 0; i < depth; i++) {
    // PackRow advances the pointer it is given, so it gets a local copy; out is the caller's and
    // moves on from plane to plane.
    uint8_t *bytes = planes->Planes[i] + row * bytesPerRow;
    packed += static_cast<uint32_t>(PackRow(&bytes, out, bytesPerRow));
  }
  return packed;
}

// Frees whatever part of the storage exists, so it serves after success and after a failure at any
// step of GetStorage. The sizes must still be those used for allocation, as FreeMem needs them.
static void FreeStorage() {
  if (LineBuf) FreeMem(LineBuf, LineBufSize);
  if (BodyBuf) FreeMem(BodyBuf, BodyBufSize);
  if (NWBitMap) FreeBitMap(NWBitMap);
  CloseTmpRast();
  if (HeadBuf) FreeMem(HeadBuf, HeadBufSize);
  LineBuf = BodyBuf = HeadBuf = nullptr;
  NWBitMap = nullptr;
  NWRast.BitMap = nullptr;
}

// The BODY buffer has room for the longest packing of every plane row, and for
// the pad byte after an odd count.
static bool GetStorage(int depth) {
  HeadBuf = static_cast<uint8_t *>(AllocMem(HeadBufSize, MEMF_PUBLIC | MEMF_CLEAR));
  if (!HeadBuf) {
    std::printf("Couldn't allocate memory for the header\n");
    return false;
  }
  if (!OpenTmpRast()) {
    std::printf("Couldn't allocate the 1st BitMap!\n");
    return false;
  }
  // No friend bitmap is given, unlike for the temporary row, because PackPlanes reads the plane
  // memory directly and needs plain planar rows.
  NWBitMap = AllocBitMap(WWidth, WHeight, depth, BMF_CLEAR, nullptr);
  if (!NWBitMap) {
    std::printf("Couldn't allocate the 2nd BitMap!\n");
    return false;
  }
  InitRastPort(&NWRast);
  NWRast.BitMap = NWBitMap;
  BodyBufSize = static_cast<uint32_t>(PackedRowBound(NWBitMap->BytesPerRow)) *
                    static_cast<uint32_t>(WHeight) * static_cast<uint32_t>(depth) + 1;
  BodyBuf = static_cast<uint8_t *>(AllocMem(BodyBufSize, MEMF_CLEAR));
  LineBufSize = RowArraySize();
  // Tried only when the body buffer was obtained, so one message below covers both.
  if (BodyBuf) LineBuf = static_cast<uint8_t *>(AllocMem(LineBufSize, MEMF_CLEAR));
  if (!BodyBuf || !LineBuf) {
    std::printf("Couldn't allocate memory for the image!\n");
    return false;
  }
  return true;
}

// Copies the drawing area, row by row through LineBuf, into the off-screen planar bitmap that Pack
// reads. The source is offset by the window's borders, the copy starts at 0, 0.
static void Prepare(RastPort *progress) {
  for (int32_t j = 0; j < WHeight; j++) {
    ReadPixelLine8(CWRast, BLeft, BTop + j, WWidth, LineBuf, &VTmpRast);
    WritePixelLine8(&NWRast, 0, j, WWidth, LineBuf, &VTmpRast);
    DisLine(progress, "Prepping Line ", WHeight - j);
  }
}

// Row by row, plane 0 first; the result is the packed length, odd or even.
static uint32_t Pack(RastPort *progress, int depth) {
  uint8_t *out = BodyBuf;
  uint32_t packed = 0;
  for (int32_t j = 0; j < WHeight; j++) {
    packed += PackPlanes(NWBitMap, j, depth, &out);
    DisLine(progress, "Saving Line ", WHeight - j);
    // One tick a row, a fiftieth of a second: 250 rows add about 5 seconds.
    Delay(1);
  }
  return packed;
}

// The body is written only after a complete header, but a file that was opened is closed either
// way.
static void WriteIff(uint32_t headLength, uint32_t bodyLength) {
  if (OpenWrite("Mand.iff") != 0) return;
  if (WriteFile(HeadBuf, static_cast<int32_t>(headLength)) == 0)
    WriteFile(BodyBuf, static_cast<int32_t>(bodyLength));
  CloseWrite();
}

void Save() {
  // CMAP and planes exist for palette screens only; the header has room for 8 planes.
  if (BPP != 1 || WDepth < 1 || WDepth > 8) {
    std::printf("Save Image (iff) needs a screen of at most 256 colours!\n");
    return;
  }
  const int depth = WDepth;
  Window *saving = nullptr;
  // The Saving window is opened only once all storage is held, and FreeStorage below runs
  // whichever of the two fails.
  if (GetStorage(depth) && (saving = OpenSaving())) {
    const uint32_t headLength = BuildIffHeader(HeadBuf, depth, WWidth, WHeight);
    Prepare(saving->RPort);
    const uint32_t packed = Pack(saving->RPort, depth);
    // The BODY size leaves out the pad byte, while the FORM length counts it and leaves out its
    // own first 8 bytes. With a header of 836 and 1001 packed bytes, BODY says 1001, 1002 bytes
    // are written and FORM says 1830.
    PutLong(HeadBuf + headLength - 4, packed);
    const uint32_t body = (packed + 1) & ~1u;  // the pad byte is BodyBuf's next, still 0
    PutLong(HeadBuf + 4, headLength + body - 8);
    Delay(50);
    WriteIff(headLength, body);
    Delay(50);
    CloseWindow(saving);
  }
  FreeStorage();
}
