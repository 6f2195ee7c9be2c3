// Shared lines look ahead: the rows after the one the driver asks for are
// computed meanwhile, and a row that comes from there has the reference's
// bits, whatever changed between the rows (the view, the count, the width,
// the threads, the kernel, the colour table) and in whatever order rows come.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_fractal_line.h"

#include "fractal/dispatch.h"
#include "fractal/kernels.h"
#include "fractal/polar.h"
#include "fractal/stream.h"
#include "fractal/vector_lanes.h"
#include "fractal/workers.h"

namespace {

constexpr int32_t Rows = 12;

class SpeedStream : public testing::Test {
 protected:
  void SetUp() override {
    ForceTarget(BestTarget());
    ForceSplit(SplitRule::Always);
    // About the neck of the set: slow escapes next to the inside.
    line.Columns(-0.8, 1.0 / 300, 97);
    YCenter = Rows / 2.0 - 0.05 * Factor;
    FarEdge = Rows;
    MaxCnt = 700;
    Limit = 4;
    table = line.identity;
  }
  void TearDown() override { ResetDispatch(); }

  // The row as the driver asks for it, through the current colour table.
  std::vector<uint32_t> Row(LineKernel kernel, int32_t row) {
    ytemp = row;
    std::vector<uint32_t> out(RightEdge + 1, 0xDEADBEEF);
    BPP = 4;
    ColorTable32 = table.data();
    LPixelBuf = out.data();
    kernel(LineY(row));
    out.resize(LPixelBuf - out.data());
    return out;
  }

  // The row by the fast path and by the reference; the reference runs
  // second, so that the fast path's lines ahead stay in the stream.
  void ExpectRow(const char *what, LineKernel fast, LineKernel scalar, int32_t row) {
    std::vector<uint32_t> got = Row(fast, row);
    const int32_t ahead = StreamLinesAhead();
    ASSERT_EQ(got, Row(scalar, row)) << what << ", row " << row;
    // The reference did not end the stream (the workers may have posted more).
    ASSERT_GE(StreamLinesAhead(), ahead) << what;
  }

  // After row: the driver's rows ahead, to the image's last row, and any the
  // workers posted beyond them.
  static void ExpectRowsAhead(int32_t row, const std::string &what) {
    EXPECT_GE(StreamLinesAhead(), std::min(StreamAhead, Rows - 1 - row)) << what << ", row " << row;
    EXPECT_LE(StreamLinesAhead(), Rows - 1 - row) << what << ", row " << row;
  }

  KernelLine line;
  std::vector<uint32_t> table;
};

TEST_F(SpeedStream, TheRowsAfterTheOneAskedForAreComputedAhead) {
  // One thread computes the rows ahead itself.
  for (int32_t threads : {0, 1, 2}) {
    LimitLineThreads(threads);
    for (int32_t row = 0; row < Rows; ++row) {
      ExpectRow("in order", UseLibP2, ScalarLineP2, row);
      // Rows ahead, but none past the image's last row.
      ExpectRowsAhead(row, "threads " + std::to_string(threads));
    }
    // An imaginary part that is no row's of the image: nothing to look ahead to.
    ytemp = 3;
    std::vector<uint32_t> out(RightEdge + 1);
    LPixelBuf = out.data();
    UseLibP2(LineY(3) + 1e-9);
    EXPECT_EQ(StreamLinesAhead(), 0);
  }
}

// Left to itself the dispatch sends every line to the stream, on one thread
// too: light ones, heavy ones and the polar kernel's.
TEST_F(SpeedStream, EveryLineGoesToTheStreamByItself) {
  ForceSplit(SplitRule::Auto);
  struct Case {
    const char *what;
    LineKernel fast, scalar;
    int32_t maxCnt;
    int16_t power;
    double fraction;
  };
  const Case cases[] = {{"light", UseLibP2, ScalarLineP2, 4, 2, 0},
                        {"heavy", UseLibP2, ScalarLineP2, 700, 2, 0},
                        {"polar", FncFnd, FncFndScalar, 40, 2, 0.5},
                        {"polar above 7", FncFnd, FncFndScalar, 30, 9, 0}};
  for (int32_t threads : {0, 1}) {
    LimitLineThreads(threads);
    for (const Case &c : cases) {
      MaxCnt = c.maxCnt;
      UsePower(c.power, c.fraction);
      for (int32_t row = 0; row < Rows; ++row) {
        ExpectRow(c.what, c.fast, c.scalar, row);
        ExpectRowsAhead(row, std::string(c.what) + ", threads " + std::to_string(threads));
      }
    }
  }
}

// Rows from outside the set into its inside: once the set's inside is reached
// the cycle test pays, and Auto keeps it on every row, although the rows ahead
// are posted before the row that ran the test is judged (a rule that counted
// its plain rows down meanwhile left the test on one row in seven, and the
// others ran to the count).
TEST_F(SpeedStream, ACycleTestThatPaysStaysOnOverTheRowsAhead) {
  ForceSplit(SplitRule::Auto);
  constexpr int32_t rows = 60;
  line.Columns(-0.5, 1.0 / 100, 97);
  FarEdge = rows;
  YCenter = 100;  // row 0 at -1, the last at -0.41
  MaxCnt = 2000;
  for (int32_t threads : {0, 1}) {
    LimitLineThreads(threads);
    UseCycleExit(CycleRule::Auto);
    for (int32_t row = 0; row < rows; ++row) {
      ExpectRow("into the inside", UseLibP2, ScalarLineP2, row);
      if (row < rows - 15) continue;
      EXPECT_LT(Dispatch.lineSteps * 2, Dispatch.lineWork) << "threads " << threads << ", row " << row;
    }
  }
}

// A kernel of the stream's protocol that gives every pixel its column + 1 and
// keeps the first pixel it takes for a while, as a thread the system has
// preempted keeps the pixels in its lanes.
std::atomic<bool> PixelHeld{false};
void HoldingKernel(LineSource &src) {
  Tally tally;
  for (int32_t col; (col = TakeColumn(src, tally)) >= 0;) {
    LineJob &line = *src.line;
    if (!PixelHeld.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    line.index[col] = static_cast<uint16_t>(col + 1);
    tally.Finished(&line, 0);
  }
}

// While one thread holds a pixel of the driver's line, the other threads
// post the rows after the driver's and compute them, beyond the rows the
// driver posted, and the driver finds them done.
TEST_F(SpeedStream, APixelHeldUpDoesNotHoldUpTheOtherThreads) {
  LimitLineThreads(0);
  if (LineThreads() < 2) GTEST_SKIP() << "one thread: no other to go on";
  FarEdge = 200;
  std::vector<double> re(64, 0.0);
  LineConstants proto{};
  proto.re = re.data();
  proto.width = static_cast<int32_t>(re.size());
  proto.shares = proto.width;
  PixelHeld = false;
  for (int32_t row = 0; row < FarEdge; ++row) {
    const LineJob &line = StreamLine(proto, {HoldingKernel, false}, EveryLineAhead({HoldingKernel, false}),
                                     LineY(row), row);
    for (int32_t col = 0; col < proto.width; ++col)
      ASSERT_EQ(line.index[col], col + 1) << "row " << row << ", column " << col;
    if (row == 0) {
      EXPECT_GT(StreamLinesAhead(), StreamAhead);
    }
  }
  CloseStream();
}

// The two threads of the next test, in turn: the worker holds a pixel of the
// driver's first line (Holding), the driver posts a row itself and leaves it
// to others (Posted), then the worker waits, so that no thread has started on
// that row when the driver comes to it (Released: the worker goes on).
enum class Gate { Start, Holding, Posted, Released };
std::atomic<Gate> GateAt{Gate::Start};
std::thread::id DriverThread;
template <class Holds>
void AwaitGate(Holds holds) {
  while (!holds()) std::this_thread::yield();
}
void GateKernel(LineSource &src) {
  Tally tally;
  const bool driver = std::this_thread::get_id() == DriverThread;
  if (driver && GateAt == Gate::Start) AwaitGate([] { return GateAt != Gate::Start; });
  if (driver && GateAt == Gate::Holding && src.line) {
    const uint32_t posted = static_cast<uint32_t>(src.stream->word.load());
    LineJob &next = src.stream->slot[(src.number + 1) % StreamSlots];
    if (posted - src.number > 1 && !next.kernel.load()) {
      GateAt = Gate::Posted;
      AwaitGate([&] { return src.until->done.load() == src.until->k.width; });
      return;
    }
  }
  for (int32_t col; (col = TakeColumn(src, tally)) >= 0;) {
    LineJob &line = *src.line;
    const bool held = !driver && GateAt == Gate::Start;
    if (held) {
      GateAt = Gate::Holding;
      AwaitGate([] { return GateAt == Gate::Posted; });
    }
    line.index[col] = static_cast<uint16_t>(col + 1);
    tally.Finished(&line, 0);
    if (held) AwaitGate([] { return GateAt == Gate::Released; });
  }
}

// A row a thread posted, that no thread has started on yet, gets its kernel
// by the rules when the driver comes to it (it was called without one).
TEST_F(SpeedStream, ARowPostedButNotStartedGetsItsKernelFromTheDriver) {
  LimitLineThreads(2);
  if (LineThreads() < 2) GTEST_SKIP() << "one thread: no other to post rows";
  FarEdge = 40;
  std::vector<double> re(64, 0.0);
  LineConstants proto{};
  proto.re = re.data();
  proto.width = static_cast<int32_t>(re.size());
  proto.shares = proto.width;  // batches of one pixel: the worker holds one
  DriverThread = std::this_thread::get_id();
  GateAt = Gate::Start;
  const AheadRules rules = EveryLineAhead({GateKernel, false});
  bool unstarted = false;
  for (int32_t row = 0; row < FarEdge; ++row) {
    const LineJob &line = StreamLine(proto, {GateKernel, false}, rules, LineY(row), row);
    for (int32_t col = 0; col < proto.width; ++col)
      ASSERT_EQ(line.index[col], col + 1) << "row " << row << ", column " << col;
    if (GateAt == Gate::Posted && row > StreamAhead) {
      unstarted = true;
      GateAt = Gate::Released;
    }
  }
  CloseStream();
  EXPECT_TRUE(unstarted) << "the driver came to no row that no thread had started on";
}

TEST_F(SpeedStream, RowsInAnyOrderGiveTheReferenceBits) {
  // Back to an earlier row, a jump, the same row twice, the last row, and a new
  // image from the top.
  const int32_t order[] = {0, 1, 2, 3, 4, 2, 3, 8, 9, 9, 10, 11, 0, 1, 6, 7};
  struct Kernel {
    LineKernel fast, scalar;
    double fraction;
  };
  const Kernel kernels[] = {{UseLibP2, ScalarLineP2, 0}, {UseLibP5, ScalarLineP5, 0},
                            {FncFnd, FncFndScalar, 0.5}};
  for (int32_t threads : {0, 1}) {
    LimitLineThreads(threads);
    for (const Kernel &k : kernels) {
      UsePower(2, k.fraction);
      for (int32_t row : order) ExpectRow(threads ? "out of order, one thread" : "out of order", k.fast, k.scalar, row);
    }
  }
}

TEST_F(SpeedStream, ChangesBetweenRowsAreNotMissed) {
  struct Change {
    const char *what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"count", [] { MaxCnt = 350; }},
      {"count up", [] { MaxCnt = 2000; }},
      {"bound", [] { Limit = 65536; }},
      {"columns moved", [] { XCenter += 7.5; }},
      {"scale", [] { Factor *= 1.25; DX = 1 / Factor; }},
      {"rows moved", [] { YCenter -= 3; }},
      {"narrower", [] { RightEdge = 31; }},
      {"wider", [] { RightEdge = 211; }},
      {"one pixel", [] { RightEdge = 1; }},
      {"one thread", [] { LimitLineThreads(1); }},
      {"two threads", [] { LimitLineThreads(2); }},
      {"all threads", [] { LimitLineThreads(0); }},
      {"cycle exit off", [] { UseCycleExit(CycleRule::Never); }},
      {"cycle exit on", [] { UseCycleExit(CycleRule::Always); }},
      {"other target", [] { ForceTarget(TargetRuns(TargetNamed("sse2")) ? TargetNamed("sse2") : ScalarTarget()); }},
      {"shared no longer", [] { ForceSplit(SplitRule::Never); }},
      {"shared again", [] { ForceSplit(SplitRule::Always); }},
      {"colour table", [this] { for (uint32_t &c : table) c ^= 0x00A5A5A5; }},
  };
  int32_t row = 0;
  for (const Change &c : changes) {
    // A row computes the next ones ahead under the old settings.
    ExpectRow(c.what, UseLibP3, ScalarLineP3, row % Rows);
    c.apply();
    ExpectRow(c.what, UseLibP3, ScalarLineP3, (row + 1) % Rows);
    ExpectRow(c.what, UseLibP3, ScalarLineP3, (row + 2) % Rows);
    row += 3;
  }
}

// The polar kernel's lines ahead read the powers of the line they were
// posted with: a change of any of them between rows is not missed.
TEST_F(SpeedStream, PolarPowersChangedBetweenRowsAreNotMissed) {
  struct Change {
    const char *what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"fraction", [] { PowerF = 0.75; }},
      {"power", [] { Power = 3; }},
      {"image power", [] { PowerN = Power + PowerF; }},
      {"count", [] { MaxCnt = 25; }},
      {"bound", [] { Limit = 65536; }},
      {"above 7", [] { UsePower(8, 0); }},
      {"back to the first power", [] { UsePower(2, 0.5); }},
  };
  UsePower(2, 0.5);
  MaxCnt = 40;
  int32_t row = 0;
  for (const Change &c : changes) {
    ExpectRow(c.what, FncFnd, FncFndScalar, row % Rows);
    c.apply();
    ExpectRow(c.what, FncFnd, FncFndScalar, (row + 1) % Rows);
    ExpectRow(c.what, FncFnd, FncFndScalar, (row + 2) % Rows);
    row += 3;
  }
}

// A change of kernel that leaves the bits alone (the cycle exit, the target)
// keeps the rows computed ahead: they were computed by another kernel of the
// same power, and the threads change kernels as they reach the new lines.
TEST_F(SpeedStream, AnotherKernelOfThePowerKeepsTheRowsAhead) {
  ExpectRow("start", UseLibP2, ScalarLineP2, 0);
  UseCycleExit(CycleRule::Never);
  ExpectRow("without the exit", UseLibP2, ScalarLineP2, 1);
  EXPECT_GE(StreamLinesAhead(), StreamAhead);
  UseCycleExit(CycleRule::Always);
  if (TargetRuns(TargetNamed("sse2"))) ForceTarget(TargetNamed("sse2"));
  for (int32_t row = 2; row < Rows; ++row) ExpectRow("with the exit", UseLibP2, ScalarLineP2, row);
  // A kernel of another power computes other bits: nothing of the stream is kept.
  ExpectRow("power 2", UseLibP2, ScalarLineP2, 0);
  ExpectRow("power 3", UseLibP3, ScalarLineP3, 1);
}

}  // namespace
