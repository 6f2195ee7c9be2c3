// The machine as start-up finds it: the processor flags, the program's task, the
// hardware registers the probe reads, and the libraries. Written here alone, by
// the calls below, which start-up makes in its order; part of the floor (it
// includes the platform's API and nothing of the program).
//
// Names:
//   SysFlag          the processor flags (AFF_...) of the exec base
//   MyTask           the program's own task
//   PDRAAV, DDRAV,   the CIA-A port A data and direction registers, the
//   SDRV, POTGOR     keyboard's serial data and the pot-go register (buttons)
//   ...Base          the libraries; null where one could not be opened
#pragma once
#include <cstdint>

#include "exec.h"
#include "graphics.h"
#include "probe.h"

extern uint16_t SysFlag;
extern Task *MyTask;
extern HwReg8 PDRAAV, DDRAV, SDRV;
extern HwReg16 POTGOR;

extern Library *DOSBase;
extern Library *DiskfontBase;
extern GraphicsLibrary *GfxBase;
extern Library *WarpBase;
extern Library *IntuitionBase;
extern Library *CyberGfxBase;

void SetRegisters();
void ReadProcessorFlags();  // SysFlag
void FindOwnTask();         // MyTask
void LibsOpen();
void LibsClose();
// dos.library is the run-time start-up code's on the original machine; here
// nobody opened it before LibsOpen, so the program's end closes it again.
void DosClose();
