// exec memory: zeroed blocks with their sizes remembered, the emulated machine's
// free chip and fast memory, and the book of what the program still holds.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

#include "exec.h"
#include "internal.h"

namespace host {
namespace {

constexpr uint64_t kChipBytes = 2u << 20;
constexpr uint64_t kFastBytes = 64u << 20;

class MemoryBook {
 public:
  // Only the limits and the call count start afresh; the amounts taken, the block count and the
  // faults carry over from before.
  void Reset(long failAt, uint64_t extraFast, uint64_t extraChip) {
    failAt_ = failAt;
    fastTotal_ = kFastBytes + extraFast;
    chipTotal_ = kChipBytes + extraChip;
    calls_ = 0;
  }

  // Every call counts, even one that is refused, so failAt_ names one call counted from 1: with 3,
  // the third call after a Reset fails and the fourth may succeed again. Zero or less turns this
  // off.
  bool Take(uint32_t bytes, uint32_t flags) {
    ++calls_;
    if (failAt_ > 0 && calls_ == failAt_) return false;
    uint64_t &taken = IsChip(flags) ? chipTaken_ : fastTaken_;
    // The sum is made in 64 bits, so a request near 4 GiB cannot wrap round and slip under the
    // limit.
    if (taken + bytes > Total(flags)) return false;
    taken += bytes;
    ++blocks_;
    bytes_ += bytes;
    return true;
  }

  void Release(uint32_t bytes, uint32_t flags) {
    uint64_t &taken = IsChip(flags) ? chipTaken_ : fastTaken_;
    // Each subtraction stops at zero, since these counts are unsigned and would otherwise wrap to
    // a huge value.
    taken -= bytes < taken ? bytes : taken;
    if (blocks_ > 0) --blocks_;
    bytes_ -= bytes < bytes_ ? bytes : bytes_;
  }

  uint64_t Free(uint32_t flags) const {
    uint64_t taken = IsChip(flags) ? chipTaken_ : fastTaken_;
    uint64_t total = Total(flags);
    return taken < total ? total - taken : 0;
  }

  void Fault(const std::string &text) {
    ++faults_;
    ReportFault(text);
  }

  struct Block {
    uint32_t size;
    uint32_t flags;
  };
  // Keyed by address; an entry's size and flags are what DropBlock later gives back, whatever size
  // the caller names.
  std::map<void *, Block> blocks;  // AllocMem and AllocVec blocks

  long Blocks() const { return blocks_; }
  uint64_t Bytes() const { return bytes_; }
  long Faults() const { return faults_; }
  long Calls() const { return calls_; }

 private:
  // Whatever lacks MEMF_CHIP, flags of 0 included, is charged to fast memory, and Take does not
  // fall back to chip memory when fast memory is full.
  static bool IsChip(uint32_t flags) { return (flags & MEMF_CHIP) != 0; }
  uint64_t Total(uint32_t flags) const { return IsChip(flags) ? chipTotal_ : fastTotal_; }

  long failAt_ = 0;
  long calls_ = 0;
  long faults_ = 0;
  long blocks_ = 0;
  uint64_t bytes_ = 0;
  uint64_t chipTotal_ = kChipBytes;
  uint64_t chipTaken_ = 0;
  uint64_t fastTaken_ = 0;
  uint64_t fastTotal_ = kFastBytes;
};

MemoryBook &Book() {
  static MemoryBook book;
  return book;
}

// The budget is charged before the real allocation, so each later failure must release the charge
// again. A size of 0 returns null without counting as a call. The memory is zeroed whether or not
// MEMF_CLEAR is among the flags.
void *NewBlock(uint32_t byteSize, uint32_t flags) {
  if (byteSize == 0 || !TakeMemory(byteSize, flags)) return nullptr;
  void *block = std::calloc(1, byteSize);
  if (!block) {
    ReleaseMemory(byteSize, flags);
    return nullptr;
  }
  try {
    Book().blocks[block] = {byteSize, flags};
  } catch (const std::bad_alloc &) {  // no room to book it: as if the block were not there
    std::free(block);
    ReleaseMemory(byteSize, flags);
    return nullptr;
  }
  return block;
}

// Gives back a block the book knows; returns false (after a fault report) when
// it does not know it.
bool DropBlock(void *block, const char *who, const uint32_t *size) {
  auto &blocks = Book().blocks;
  auto it = blocks.find(block);
  if (it == blocks.end()) {
    char text[128];
    std::snprintf(text, sizeof text, "%s of a block it did not give (%p)", who, block);
    Book().Fault(text);
    return false;
  }
  // A wrong size is reported but the block is still freed, by its recorded size, so the totals
  // stay right. FreeVec passes null for the size and skips this check.
  if (size && *size != it->second.size) {
    char text[160];
    std::snprintf(text, sizeof text, "%s of %u bytes for a block of %u bytes (%p)", who,
                  *size, it->second.size, block);
    Book().Fault(text);
  }
  // The charge is read from the entry, so the entry may be erased only after this.
  ReleaseMemory(it->second.size, it->second.flags);
  std::free(block);
  blocks.erase(it);
  return true;
}

}  // namespace

bool TakeMemory(uint32_t bytes, uint32_t flags) { return Book().Take(bytes, flags); }
void ReleaseMemory(uint32_t bytes, uint32_t flags) { Book().Release(bytes, flags); }

void ReportFault(const std::string &text) {
  std::fprintf(stderr, "orvi: fault: %s\n", text.c_str());
}

void ResetMemory(long failAllocAt, uint64_t extraFastBytes, uint64_t extraChipBytes) {
  Book().Reset(failAllocAt, extraFastBytes, extraChipBytes);
}

// Reports without freeing anything. The count covers everything charged through TakeMemory, so it
// can exceed the blocks listed: two AllocMem blocks and one port still held give two lines and a
// total of 3.
long ReportUnreleased() {
  long blocks = Book().Blocks();
  if (blocks == 0) return 0;
  // The AllocMem blocks by size and flags, which tell where they came from; the
  // rest (bitmaps, ports, requests) are in the count.
  constexpr int kListed = 10;
  int listed = 0;
  for (auto &[block, info] : Book().blocks)
    if (listed++ < kListed)
      std::fprintf(stderr, "orvi: a block of %u bytes (flags 0x%X) at %p was not released\n",
                   info.size, info.flags, block);
  std::fprintf(stderr, "orvi: %ld blocks (%llu bytes) were not released\n", blocks,
               static_cast<unsigned long long>(Book().Bytes()));
  return blocks;
}

long OutstandingBlocks() { return Book().Blocks(); }
long MemoryFaults() { return Book().Faults(); }
long AllocationCount() { return Book().Calls(); }

}  // namespace host

void *AllocMem(uint32_t byteSize, uint32_t flags) { return host::NewBlock(byteSize, flags); }

void FreeMem(void *memoryBlock, uint32_t byteSize) {
  if (memoryBlock) host::DropBlock(memoryBlock, "FreeMem", &byteSize);
}

uint32_t AvailMem(uint32_t requirements) {
  uint64_t free = host::Book().Free(requirements);
  // Asked for neither kind, the answer is both together: the first call gave fast memory, and chip
  // memory is added here. With nothing taken and no extras that is 64 + 2 = 66 MiB.
  if ((requirements & (MEMF_CHIP | MEMF_FAST)) == 0)
    free += host::Book().Free(MEMF_CHIP);
  // Extra memory can push the 64-bit sum past what the result holds; it then stays at the largest
  // 32-bit value instead of wrapping to a small one.
  return free > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(free);
}

void *AllocVec(uint32_t byteSize, uint32_t flags) { return host::NewBlock(byteSize, flags); }

void FreeVec(void *memoryBlock) {
  if (memoryBlock) host::DropBlock(memoryBlock, "FreeVec", nullptr);
}
