// Save Image (iff), and the file helpers and Saving window that every writer shares.
#pragma once
#include <cstdint>
#include "host/dos.h"
#include "host/graphics.h"

extern BPTR FileHandle;
extern BitMap *TmpBitMap, *NWBitMap;
extern RastPort VTmpRast, NWRast;

void Save();
uint8_t *GetColors(uint8_t *dest, int32_t count);
int32_t OpenWrite(const char *name);
int32_t WriteFile(const uint8_t *buffer, int32_t length);
int32_t CloseWrite();
void ChangeNW();
void DisLine(RastPort *rp, const char *label, int32_t n);
