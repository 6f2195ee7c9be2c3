// What every file writer shares: the file operations and the Saving window.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/windows.h"
#include "files/iff.h"

BPTR FileHandle;
const char *FileName = "";
bool WriteFault;

// lost: the file had been created, and is discarded with what was written.
static void ReportFault(const char *what, bool lost) {
  int32_t code = IoErr();
  std::printf("Couldn't %s %s: %s!%s\n", what, FileName,
              code ? IoErrText(code) : "not all of the data was taken",
              lost ? " Nothing was saved." : "");
}

int32_t OpenWrite(const char *name) {
  FileName = name;
  WriteFault = false;
  FileHandle = Open(name, MODE_NEWFILE);
  if (FileHandle) return 0;
  ReportFault("create", false);
  return -1;
}

// A name that is there is passed over; any other failure ends the search.
int32_t OpenWriteNumbered(const char *prefix, const char *suffix, char *name, size_t size) {
  constexpr int Last = 9999;
  for (int n = 1; n <= Last; n++) {
    std::snprintf(name, size, "%s%04d%s", prefix, n, suffix);
    FileName = name;
    WriteFault = false;
    FileHandle = Open(name, MODE_NEWONLY);
    if (FileHandle) return 0;
    if (IoErr() != EEXIST) break;
  }
  ReportFault("create", false);
  return -1;
}

int32_t WriteFile(const uint8_t *buffer, int32_t length) {
  if (!FileHandle || WriteFault) return -1;
  if (Write(FileHandle, buffer, length) == length) return 0;
  WriteFault = true;
  ReportFault("write", true);
  return -1;
}

// A new file takes the place of an earlier one only when Close succeeds, so
// closing after a failed write discards it and keeps the earlier file.
int32_t CloseWrite() {
  if (!FileHandle) return -1;
  bool done = Close(FileHandle);
  FileHandle = 0;
  if (!done && !WriteFault) ReportFault("complete", true);
  return done && !WriteFault ? 0 : -1;
}

uint8_t *PutWord(uint8_t *dest, uint16_t value) {
  dest[0] = static_cast<uint8_t>(value >> 8);
  dest[1] = static_cast<uint8_t>(value);
  return dest + 2;
}

uint8_t *PutLong(uint8_t *dest, uint32_t value) {
  return PutWord(PutWord(dest, static_cast<uint16_t>(value >> 16)),
                 static_cast<uint16_t>(value));
}

uint8_t *PutId(uint8_t *dest, const char *id) {
  std::memcpy(dest, id, 4);
  return dest + 4;
}

uint32_t RowArraySize() { return (static_cast<uint32_t>(WWidth) + 15) & ~15u; }

void ChangeNW() {
  nw.LeftEdge = static_cast<int16_t>(IntWindow->LeftEdge + 40);
  nw.TopEdge = static_cast<int16_t>(IntWindow->TopEdge + 40);
  nw.Width = 180;
  nw.Height = 40;
  nw.Title = "           Saving";
  nw.IDCMPFlags = CmpFlg;
  nw.Flags = WFLG_ACTIVATE;
}

Window *OpenSaving() {
  ChangeNW();
  Window *w = OpenWindow(&nw);
  if (!w) {
    std::printf("Couldn't open the Saving window!\n");
    return nullptr;
  }
  if (CWFont) SetFont(w->RPort, CWFont);
  return w;
}

// The erased box covers the whole text cell (its top row lies 6 above the
// baseline) and reaches near the window's right border, so that no pixel of a
// longer earlier text ("Prepping Line 250" before "Saving Line 0") stays behind.
void DisLine(RastPort *rp, const char *label, int32_t n) {
  SetAPen(rp, 0);
  RectFill(rp, 15, 15, 170, 35);
  SetAPen(rp, 1);
  Move(rp, 20, 25);
  int len = std::snprintf(MyStringBuf, sizeof MyStringBuf, "%s%d", label, WHeight - n);
  Text(rp, MyStringBuf, static_cast<uint32_t>(len));
}
