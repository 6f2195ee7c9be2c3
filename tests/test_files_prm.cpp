// Save Parm and Load Parm: the 48 bytes of "Mand.prm", the view they bring back,
// and files that are short, damaged or hostile.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "inspect.h"
#include "test_files_machine.h"

#include "files/prm.h"
#include "shared/iteration.h"

namespace {

// The bit pattern is copied out whole and shifted from the top byte down, so the result is
// big-endian whatever the machine's own byte order. 170.0 has the bits 0x4065400000000000 and
// gives 40 65 40 and five zero bytes.
Bytes BeDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Bytes b;
  for (int i = 7; i >= 0; i--) b.push_back(uint8_t(bits >> (8 * i)));
  return b;
}

Bytes BeLong(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

// Five doubles and then two longs, 5 * 8 + 2 * 4 = 48 bytes. That puts Factor at offset 32, the
// count at 40 and the power at 44, the places where the tests below cut the file.
Bytes PrmFile(double xc, double yc, double hw, double hh, double factor, uint32_t count,
              uint32_t power) {
  Bytes f;
  for (double v : {xc, yc, hw, hh, factor}) {
    Bytes d = BeDouble(v);
    f.insert(f.end(), d.begin(), d.end());
  }
  for (uint32_t v : {count, power}) {
    Bytes l = BeLong(v);
    f.insert(f.end(), l.begin(), l.end());
  }
  return f;
}

// Everything Load Parm may change, and what it must leave alone.
struct State {
  double xc, yc, hw, hh, factor, dx, lx, ly, lf, powerF, deltaP;
  int32_t maxCnt;
  int16_t power;
  // The values are matched to the members by position alone. Two doubles in the wrong order would
  // still compile, so this list has to follow the declarations.
  static State Now() {
    return {XCenter, YCenter, HWidth, HHeight, Factor, DX, LastX, LastY, LastFactor, PowerF,
            DeltaP, MaxCnt, Power};
  }
  // Exact comparison, without tolerance. A NaN equals nothing, so one that slipped into a global
  // would also count as a change.
  bool operator==(const State &o) const {
    return xc == o.xc && yc == o.yc && hw == o.hw && hh == o.hh && factor == o.factor &&
           dx == o.dx && lx == o.lx && ly == o.ly && lf == o.lf && powerF == o.powerF &&
           deltaP == o.deltaP && maxCnt == o.maxCnt && power == o.power;
  }
};

class FilesPrm : public FilesTest {
 protected:
  // The -1 in the Last values is a marker that none of the test views use, so a load that stores
  // the previous view there shows up. HWidth, HHeight, MaxCnt and Power keep their values, and a
  // test that depends on them sets them itself.
  void SetView(double xc, double yc, double factor) {
    XCenter = xc;
    YCenter = yc;
    Factor = factor;
    DX = 1.0 / factor;
    LastX = LastY = LastFactor = -1;
  }
};

TEST_F(FilesPrm, SavesTheViewBigEndian) {
  ASSERT_TRUE(Start("800x600x8"));
  SetView(170.0, 128.0, 128.0);
  HWidth = 170.0;
  HHeight = 128.0;
  MaxCnt = 32;
  Power = 2;
  // Counted just before the command, so that the comparison afterwards shows whether it gave back
  // every block it took.
  long blocks = host::OutstandingBlocks();
  EXPECT_EQ(Console(SaveP), "");
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  // In file order: 170 and 128 for the centre, 170 and 128 for the half sizes, 128 for Factor,
  // then 0x20 = 32 for the count and 2 for the power.
  const Bytes want = {0x40, 0x65, 0x40, 0, 0, 0, 0, 0, 0x40, 0x60, 0, 0, 0, 0, 0, 0,
                      0x40, 0x65, 0x40, 0, 0, 0, 0, 0, 0x40, 0x60, 0, 0, 0, 0, 0, 0,
                      0x40, 0x60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0, 0x02};
  EXPECT_EQ(ReadAll("Mand.prm"), want);
}

TEST_F(FilesPrm, NegativePowerIsStoredWithItsSign) {
  ASSERT_TRUE(Start("800x600x8"));
  SetView(1.5, -2.25, 3.0e7);
  Power = -1;
  MaxCnt = 65535;
  Console(SaveP);
  Bytes f = ReadAll("Mand.prm");
  ASSERT_EQ(f.size(), 48u);
  // Bytes 40 to 47. The count 65535 fills only the low half of its long, while the 16-bit power -1
  // is widened with its sign to FF FF FF FF; widened without it, the power would read 00 00 FF FF.
  EXPECT_EQ(Bytes(f.begin() + 40, f.end()), (Bytes{0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(FilesPrm, LoadAfterSaveBringsTheViewBack) {
  ASSERT_TRUE(Start("800x600x8"));
  SetView(123.456789, -98.7654321, 4096.5);
  HWidth = 161;
  HHeight = 125;
  MaxCnt = 777;
  Power = 5;
  Console(SaveP);
  // Has to be taken before the globals are overwritten below, since it is what the loaded values
  // are compared with.
  const State saved = State::Now();
  // Another view, as Magnify leaves it; the fractional power is not in the file.
  SetView(12.0, 34.0, 8193.0);
  HWidth = HHeight = 7;
  MaxCnt = 32;
  Power = 2;
  PowerF = 0.25;
  DeltaP = 0.01;
  long blocks = host::OutstandingBlocks();
  EXPECT_EQ(Console(LoadP), "");
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  EXPECT_EQ(XCenter, saved.xc);
  EXPECT_EQ(YCenter, saved.yc);
  EXPECT_EQ(HWidth, saved.hw);
  EXPECT_EQ(HHeight, saved.hh);
  EXPECT_EQ(Factor, saved.factor);
  // DX is not among the 48 bytes; the load has to derive it again from Factor.
  EXPECT_EQ(DX, 1.0 / 4096.5);
  EXPECT_EQ(MaxCnt, 777);
  EXPECT_EQ(Power, 5);
  EXPECT_EQ(PowerF, 0.25);
  EXPECT_EQ(DeltaP, 0.01);
  // Restore returns to the view before the load.
  EXPECT_EQ(LastX, 12.0);
  EXPECT_EQ(LastY, 34.0);
  EXPECT_EQ(LastFactor, 8193.0);
}

TEST_F(FilesPrm, LoadsTheDocumentedFile) {
  ASSERT_TRUE(Start("800x600x8"));
  WriteAll("Mand.prm", PrmFile(170, 128, 170, 128, 128, 32, 2));
  SetView(1, 2, 3);
  Console(LoadP);
  EXPECT_EQ(XCenter, 170.0);
  EXPECT_EQ(YCenter, 128.0);
  EXPECT_EQ(Factor, 128.0);
  EXPECT_EQ(DX, 0.0078125);
  EXPECT_EQ(MaxCnt, 32);
  EXPECT_EQ(Power, 2);
  EXPECT_EQ(LastX, 1.0);
  EXPECT_EQ(LastY, 2.0);
  EXPECT_EQ(LastFactor, 3.0);
}

TEST_F(FilesPrm, CountAndPowerAreHeldToTheirBounds) {
  // The count is read as a signed long and held to 8..65535. The power is the low 16 bits taken as
  // signed, then held to 1..99: 0xFFFF8000 becomes -32768 and so 1, 0x00007FFF becomes 32767 and
  // so 99.
  struct Case {
    uint32_t count, power;
    int32_t maxCnt;
    int16_t loadedPower;
  } cases[] = {
      {32, 0x00010002, 32, 2},         // only the low 16 bits are the power
      {1000, 0x0000FFFF, 1000, 1},     // -1: below the lowest power
      {7, 0, 8, 1},
      {0xFFFFFFFB, 99, 8, 99},         // a count of -5
      {65535, 100, 65535, 99},
      {65536, 0x00007FFF, 65535, 99},
      {0x7FFFFFFF, 0xFFFF8000, 65535, 1},
      {8, 1, 8, 1},
  };
  ASSERT_TRUE(Start("800x600x8"));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " / " + std::to_string(c.power));
    WriteAll("Mand.prm", PrmFile(10, 20, 30, 40, 50, c.count, c.power));
    // A value moved to its bound is no error, so nothing may be printed.
    EXPECT_EQ(Console(LoadP), "");
    EXPECT_EQ(MaxCnt, c.maxCnt);
    EXPECT_EQ(Power, c.loadedPower);
  }
}

TEST_F(FilesPrm, UnusableFilesChangeNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Bytes good = PrmFile(170, 128, 170, 128, 128, 64, 3);
  // Two factors are finite and not zero, yet unusable. 1 / 1e-310 overflows, so DX would be
  // infinite; 1e200 has a finite DX of 1e-200, so a check of DX alone would let it through.
  struct Case {
    const char *name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"only the centres", Bytes(good.begin(), good.begin() + 32)},
      {"zero Factor", PrmFile(170, 128, 170, 128, 0.0, 64, 3)},
      {"negative zero Factor", PrmFile(170, 128, 170, 128, -0.0, 64, 3)},
      {"infinite Factor", PrmFile(170, 128, 170, 128, inf, 64, 3)},
      {"NaN Factor", PrmFile(170, 128, 170, 128, nan, 64, 3)},
      {"Factor whose DX is infinite", PrmFile(170, 128, 170, 128, 1e-310, 64, 3)},
      {"Factor whose escape bound is infinite", PrmFile(170, 128, 170, 128, 1e200, 64, 3)},
      {"NaN XCenter", PrmFile(nan, 128, 170, 128, 128, 64, 3)},
      {"infinite YCenter", PrmFile(170, -inf, 170, 128, 128, 64, 3)},
      {"NaN HWidth", PrmFile(170, 128, nan, 128, 128, 64, 3)},
      {"infinite HHeight", PrmFile(170, 128, 170, inf, 128, 64, 3)},
  };
  ASSERT_TRUE(Start("800x600x8"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll("Mand.prm", c.file);
    // Set again for each case, with values that differ from those in the files, so that even a
    // partly applied load is seen and one case can't hide the next.
    SetView(5, 6, 7);
    HWidth = 8;
    HHeight = 9;
    MaxCnt = 40;
    Power = 4;
    const State before = State::Now();
    long blocks = host::OutstandingBlocks();
    EXPECT_EQ(Console(LoadP), "The file Mand.prm holds no usable view!\n");
    EXPECT_TRUE(State::Now() == before) << "a value changed";
    EXPECT_EQ(host::OutstandingBlocks(), blocks);
  }
}

TEST_F(FilesPrm, ShortAndLongFilesAreReadAsFarAsTheyGo) {
  ASSERT_TRUE(Start("800x600x8"));
  const Bytes good = PrmFile(170, 128, 171, 129, 256, 64, 3);
  // 44 bytes: the power is missing, so 0, and held to 1.
  WriteAll("Mand.prm", Bytes(good.begin(), good.begin() + 44));
  Console(LoadP);
  EXPECT_EQ(Factor, 256.0);
  EXPECT_EQ(HWidth, 171.0);
  EXPECT_EQ(MaxCnt, 64);
  EXPECT_EQ(Power, 1);
  // 40 bytes: no count either, so the lowest, 8.
  WriteAll("Mand.prm", Bytes(good.begin(), good.begin() + 40));
  Console(LoadP);
  EXPECT_EQ(MaxCnt, 8);
  // Longer than 48 bytes: the rest is not read.
  Bytes longer = PrmFile(1, 2, 3, 4, 5, 100, 6);
  // 48 + 4000 bytes. The values expected below are those of the first 48, with no message about
  // the rest.
  longer.insert(longer.end(), 4000, 0xFF);
  WriteAll("Mand.prm", longer);
  EXPECT_EQ(Console(LoadP), "");
  EXPECT_EQ(Factor, 5.0);
  EXPECT_EQ(MaxCnt, 100);
  EXPECT_EQ(Power, 6);
}

TEST_F(FilesPrm, MissingOrUnreadableFileChangesNothing) {
  ASSERT_TRUE(Start("800x600x8"));
  SetView(5, 6, 7);
  const State before = State::Now();
  EXPECT_EQ(Console(LoadP), "The file Mand.prm can't be found!\n");
  EXPECT_TRUE(State::Now() == before);
  // The name now exists but can't be read as a file. The message must begin like the one for a
  // missing file, which rfind at position 0 tests, yet not be the same.
  std::filesystem::create_directory("Mand.prm");
  std::string console = Console(LoadP);
  EXPECT_EQ(console.rfind("The file Mand.prm can't be", 0), 0u) << console;
  EXPECT_NE(console, "The file Mand.prm can't be found!\n");
  EXPECT_TRUE(State::Now() == before);
  std::filesystem::remove("Mand.prm");
  // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would stop
  // the test run here.
  ASSERT_EQ(mkfifo("Mand.prm", 0600), 0);  // nobody writes: reading must not hang
  console = Console(LoadP);
  EXPECT_EQ(console.rfind("The file Mand.prm can't be", 0), 0u) << console;
  EXPECT_TRUE(State::Now() == before);
}

TEST_F(FilesPrm, SaveThatCannotCreateTheFileSaysSo) {
  ASSERT_TRUE(Start("800x600x8"));
  std::filesystem::create_directory("Mand.prm");
  // With a file inside, the directory can't simply be removed to make room for the new file, and
  // the content shows afterwards that nothing in it was touched.
  WriteAll("Mand.prm/inside", Bytes{1, 2, 3});
  long blocks = host::OutstandingBlocks();
  EXPECT_EQ(Console(SaveP), "Couldn't create Mand.prm: Is a directory!\n");
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
  EXPECT_EQ(ReadAll("Mand.prm/inside"), (Bytes{1, 2, 3}));
}

TEST_F(FilesPrm, FailedBufferAllocationChangesNothing) {
  ASSERT_TRUE(Start("800x600x8"));
  WriteAll("Mand.prm", PrmFile(1, 2, 3, 4, 5, 100, 6));
  // Taken after a plain Start, so that the starts in the loop can have the allocation after it
  // fail, which is the command's own buffer. This relies on each Start allocating the same number
  // of blocks.
  const long before = host::AllocationCount();
  for (void (*command)() : {SaveP, LoadP}) {
    ASSERT_TRUE(Start("800x600x8", 0, 0, before + 1));
    SetView(5, 6, 7);
    const State state = State::Now();
    EXPECT_EQ(Console(command), "Couldn't allocate memory for the parameters!\n");
    EXPECT_TRUE(State::Now() == state);
    // Also checked after SaveP: without its buffer it must not have emptied or rewritten the file
    // that was there.
    EXPECT_EQ(ReadAll("Mand.prm"), PrmFile(1, 2, 3, 4, 5, 100, 6));
  }
}

}  // namespace
