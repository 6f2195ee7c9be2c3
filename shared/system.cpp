/*
 * Fills the globals for the registers, the task and the libraries, and closes those libraries
 * again. DOSBase stands apart: LibsClose leaves it open, and DosClose closes it only if LibsOpen
 * opened it.
 */
#include "shared/system.h"

uint16_t SysFlag;
Task *MyTask;
HwReg8 PDRAAV, DDRAV, SDRV;
HwReg16 POTGOR;

Library *DOSBase;
Library *DiskfontBase;
GraphicsLibrary *GfxBase;
Library *WarpBase;
Library *IntuitionBase;
Library *CyberGfxBase;

namespace {

bool DosOpenedHere;

void CloseBase(Library *&base) {
  // A null base is skipped, and nulling the others lets LibsClose run twice without closing a
  // library twice.
  if (!base) return;
  CloseLibrary(base);
  base = nullptr;
}

}  // namespace

void SetRegisters() {
  PDRAAV = {CIAA_PRA};
  DDRAV = {CIAA_DDRA};
  SDRV = {CIAA_SDR};
  POTGOR = {CUSTOM_POTGOR};
}

void ReadProcessorFlags() { SysFlag = SysBase->AttnFlags; }

void FindOwnTask() { MyTask = FindTask(nullptr); }

void LibsOpen() {
  if (!DOSBase) {
    DOSBase = OpenLibrary("dos.library", 0);
    DosOpenedHere = DOSBase != nullptr;
  }
  DiskfontBase = OpenLibrary("diskfont.library", 0);
  GfxBase = reinterpret_cast<GraphicsLibrary *>(OpenLibrary("graphics.library", 0));
  WarpBase = OpenLibrary("powerpc.library", 14);
  IntuitionBase = OpenLibrary("intuition.library", 0);
  CyberGfxBase = OpenLibrary("cybergraphics.library", 40);
}

void LibsClose() {
  CloseBase(WarpBase);
  CloseBase(DiskfontBase);
  CloseBase(CyberGfxBase);
  if (GfxBase) {
    // GfxBase has its own pointer type, so CloseBase's reference cannot bind to it.
    CloseLibrary(&GfxBase->Lib);
    GfxBase = nullptr;
  }
  CloseBase(IntuitionBase);
}

void DosClose() {
  if (!DosOpenedHere) return;
  CloseLibrary(DOSBase);
  DOSBase = nullptr;
  DosOpenedHere = false;
}
