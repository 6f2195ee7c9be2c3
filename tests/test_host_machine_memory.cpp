// Memory accounting of the machine: zeroed blocks, size checks on FreeMem, the
// emulated free memory, the injected failure and the leak count.
#include <gtest/gtest.h>

#include <cstring>

#include "exec.h"
#include "internal.h"
#include "machine.h"
#include "timer_device.h"

namespace {

// Checks the memory book by reading its counters, calling AllocMem, FreeMem or the port functions,
// and comparing the differences, so that blocks left from earlier in the process do not disturb
// the result. ResetMemory(n, extra) sets the shared state: n picks the allocation that fails,
// counted from the reset, and extra adds bytes of fast memory; the fixture puts both at 0 before
// each of its tests. The leak report needs a running machine, so its test starts a headless one
// and reads stderr while it stops.
class MachineMemory : public testing::Test {
 protected:
  void SetUp() override { host::ResetMemory(0, 0); }
};

TEST_F(MachineMemory, BlocksAreZeroedEvenWithoutTheClearFlag) {
  // Dirty the heap first, so that a block that reuses it would show the old bytes.
  void *dirty = AllocMem(4096, MEMF_PUBLIC);
  ASSERT_NE(dirty, nullptr);
  std::memset(dirty, 0xA5, 4096);
  FreeMem(dirty, 4096);
  auto *block = static_cast<unsigned char *>(AllocMem(4096, MEMF_PUBLIC));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  FreeMem(block, 4096);
}

TEST_F(MachineMemory, FreeMemFaultsAreCountedAndKeepTheBookStraight) {
  long faults = host::MemoryFaults();
  long blocks = host::OutstandingBlocks();
  void *block = AllocMem(100, MEMF_CLEAR);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), blocks + 1);

  // The fault is counted, yet the block still leaves the book: 99 against 100 gives one fault, and
  // the number of blocks is back where it began.
  FreeMem(block, 99);  // wrong size
  EXPECT_EQ(host::MemoryFaults(), faults + 1);
  EXPECT_EQ(host::OutstandingBlocks(), blocks);

  int local = 0;
  FreeMem(&local, 4);  // never allocated
  FreeMem(block, 100);  // freed twice
  // One fault for the wrong size, one for the foreign pointer and one for the second free, which
  // has the right size but no entry left in the book.
  EXPECT_EQ(host::MemoryFaults(), faults + 3);
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
}

TEST_F(MachineMemory, ChipAndFastAreAccountedApart) {
  host::ResetMemory(0, 1000);
  const uint32_t chip = AvailMem(MEMF_CHIP);
  const uint32_t fast = AvailMem(MEMF_FAST);
  EXPECT_EQ(fast - chip, (62u << 20) + 1000);  // 64 MiB + 1000 against 2 MiB
  void *c = AllocMem(1 << 20, MEMF_CHIP | MEMF_CLEAR);
  void *f = AllocMem(3 << 20, 0x50004);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(AvailMem(MEMF_CHIP), chip - (1u << 20));
  // The raw flags 0x50004 took from fast memory: chip fell by the 1 MiB of c alone.
  EXPECT_EQ(AvailMem(MEMF_FAST), fast - (3u << 20));
  // More chip memory than is left is refused, and takes nothing.
  EXPECT_EQ(AllocMem(2 << 20, MEMF_CHIP), nullptr);
  EXPECT_EQ(AvailMem(MEMF_CHIP), chip - (1u << 20));
  FreeMem(c, 1 << 20);
  FreeMem(f, 3 << 20);
  EXPECT_EQ(AvailMem(MEMF_CHIP), chip);
  EXPECT_EQ(AvailMem(MEMF_FAST), fast);
}

TEST_F(MachineMemory, TheNthAllocationFailsAndOnlyThatOne) {
  host::ResetMemory(3, 0);
  void *blocks[5];
  for (void *&b : blocks) b = AllocMem(16, MEMF_CLEAR);
  EXPECT_NE(blocks[0], nullptr);
  EXPECT_NE(blocks[1], nullptr);
  EXPECT_EQ(blocks[2], nullptr);
  EXPECT_NE(blocks[3], nullptr);
  EXPECT_NE(blocks[4], nullptr);
  // The refused third call counts as well, so this is the number of requests, not of blocks handed
  // out.
  EXPECT_EQ(host::AllocationCount(), 5);
  for (void *b : blocks) FreeMem(b, 16);
}

TEST_F(MachineMemory, PortsAndRequestsTheProgramForgetsShowAsLeaks) {
  long blocks = host::OutstandingBlocks();
  MsgPort *port = CreatePort("MyTimer", 32);
  ASSERT_NE(port, nullptr);
  IORequest *request = CreateIORequest(port, 40);
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(host::OutstandingBlocks(), blocks + 2);
  DeleteIORequest(request);
  DeletePort(port);
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  // Window ports belong to the layer and are not counted.
  MsgPort *own = host::CreatePrivatePort();
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  host::DeletePrivatePort(own);
}

TEST_F(MachineMemory, AnInjectedFailureReachesPortsAndRequestsToo) {
  host::ResetMemory(1, 0);
  EXPECT_EQ(CreatePort("MyTimer", 32), nullptr);
  EXPECT_EQ(FindPort("MyTimer"), nullptr);
  // The count starts again here: the port is allocation 1 and passes, the request is allocation 2
  // and fails.
  host::ResetMemory(2, 0);
  MsgPort *port = CreatePort("MyTimer", 32);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(CreateIORequest(port, 40), nullptr);
  DeletePort(port);
}

}  // namespace

namespace {

TEST(MachineLeakReport, MachineStopCountsAndNamesWhatTheProgramKept) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.screenWidth = 320;
  options.screenHeight = 200;
  options.screenDepth = 8;
  std::string error;
  ASSERT_TRUE(host::MachineStart(options, error)) << error;
  const long before = host::OutstandingBlocks();
  void *block = AllocMem(48, MEMF_CLEAR);
  MsgPort *port = CreatePort("MyTimer", 32);
  ASSERT_TRUE(block && port);
  testing::internal::CaptureStderr();
  const long left = host::MachineStop();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(left, before + 2);
  EXPECT_NE(report.find("a block of 48 bytes (flags 0x10000)"), std::string::npos) << report;
  // The report's total also covers blocks that were outstanding before this test, so its exact
  // text is checked only from an empty book.
  if (before == 0) {
    EXPECT_NE(report.find("orvi: 2 blocks (" + std::to_string(48 + sizeof(MsgPort)) +
                          " bytes) were not released"),
              std::string::npos)
        << report;
  }
  // Stopping reports the blocks but does not release them; they are still in the book, and these
  // two calls take them out.
  FreeMem(block, 48);
  DeletePort(port);
  EXPECT_EQ(host::OutstandingBlocks(), before);
}

}  // namespace
