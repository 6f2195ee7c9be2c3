// What tests may look at in a running machine, and the sources of its time and
// its own allocations that they may replace. Looking changes nothing the program
// can see; the replacements change only what they name.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct Window;
struct MsgPort;

namespace host {

// Bytes and blocks the program holds from AllocMem and AllocBitMap now.
long OutstandingBlocks();
// FreeMem faults seen (wrong size, unknown block).
long MemoryFaults();
// Allocations made so far (AllocMem and AllocBitMap), for failure sweeps.
long AllocationCount();
// The composed screen pixel as shown, 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y);
// A pixel of a window's own bitmap as 0x00RRGGBB, and its pen on palette screens.
uint32_t WindowPixel(Window *window, int x, int y);
int WindowPen(Window *window, int x, int y);
// Messages waiting at a port, without taking them.
int PendingMessages(MsgPort *port);
// Write the composed screen as BMP or PNG (by the name's ending).
bool Screenshot(const std::string &path, std::string &error);
// Makes the host's own allocations behind the platform calls (bitmaps, window
// storage) fail as a real shortage would, the Nth from now and every later one;
// 0: none.
void FailHostAllocation(long nth);
// Replaces the processor time-base source (tests inject readings); an empty
// function restores the processor's own counter.
void SetTimeBaseSource(std::function<uint64_t()> source);
// Replaces the system time (microseconds since 1970) in the same way.
void SetSystemTimeSource(std::function<int64_t()> source);

}  // namespace host
