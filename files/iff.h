// Save Image (iff), and the file helpers and Saving window that every writer shares.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dos.h"
#include "graphics.h"
#include "intuition.h"

// The file being written (shared with the parameter file): valid between
// OpenWrite and CloseWrite. FileName names it in console messages; WriteFault
// records that a write failed, so that the rest of the file is not written and
// the save is reported once.
extern BPTR FileHandle;
extern const char *FileName;
extern bool WriteFault;

// Working storage of one IFF save. The one-row bitmap and its rastport also
// serve the BMP writer when the off-screen line raster could not be allocated.
extern BitMap *TmpBitMap, *NWBitMap;
extern RastPort VTmpRast, NWRast;
extern uint8_t *HeadBuf;   // the header chunks, HeadBufSize bytes
extern uint8_t *BodyBuf;   // the packed rows, BodyBufSize bytes
extern uint32_t BodyBufSize;
extern uint8_t *LineBuf;   // the pens of one image row, LineBufSize bytes
extern uint32_t LineBufSize;
constexpr uint32_t HeadBufSize = 1200;

void Save();
// The file format, for the explorer's saves and the images made for callers:
// the header chunks up to the BODY size (with the screen's colours of the
// 1 << depth pens and its display mode), whose length it returns; the FORM
// length (at 4) and the BODY size (the last 4 bytes) are filled in once the rows
// are packed. PackPlanes appends row of each plane of a planar bitmap, packed,
// at *out and returns the bytes; an odd total is followed by one 0 byte.
uint32_t BuildIffHeader(uint8_t *head, int depth, uint16_t width, uint16_t height);
uint32_t PackPlanes(BitMap *planes, int32_t row, int depth, uint8_t **out);
uint8_t *GetColors(uint8_t *dest, int32_t count);
// The one-row bitmap TmpBitMap (WWidth wide, WDepth planes, a friend of the
// screen's bitmap) with VTmpRast on it; false, with nothing held, on failure.
bool OpenTmpRast();
void CloseTmpRast();

// 0 on success, -1 on failure; every failure is reported on the console with the
// file's name and the reason, and a failed file never replaces an earlier one.
int32_t OpenWrite(const char *name);
// A new file under the first of prefix0001suffix ... prefix9999suffix that no
// file has (the name it took in name), which never takes the place of one.
int32_t OpenWriteNumbered(const char *prefix, const char *suffix, char *name, size_t size);
int32_t WriteFile(const uint8_t *buffer, int32_t length);
int32_t CloseWrite();

// Big-endian stores; each returns the pointer just past what it wrote.
uint8_t *PutWord(uint8_t *dest, uint16_t value);
uint8_t *PutLong(uint8_t *dest, uint32_t value);
uint8_t *PutId(uint8_t *dest, const char *id);

// The image width rounded up to 16 bytes: what the row operations need.
uint32_t RowArraySize();

void ChangeNW();
// The Saving window, with its font set; null (reported on the console) when it
// cannot be opened.
Window *OpenSaving();
void DisLine(RastPort *rp, const char *label, int32_t n);
