// The probe: the mouse-button and keyboard registers as the input events left
// them, and the processor's time base.
#include "probe.h"

#include <chrono>
#include <cstdio>
#include <deque>

#include "internal.h"

namespace host {
namespace {

// The keyboard sends a byte and waits for the handshake before the next one; a
// queue of that depth keeps a burst of keys in order without growing.
constexpr size_t kKeyQueueDepth = 16;

struct ProbeState {
  bool leftHeld = false;
  bool rightHeld = false;
  bool middleHeld = false;
  uint8_t dataDirection = 0;
  std::deque<uint8_t> keyBytes;
};

ProbeState &Probe() {
  static ProbeState state;
  return state;
}

void Unknown(uint32_t address, const char *what) {
  char text[96];
  std::snprintf(text, sizeof text, "%s of a register that is not there (0x%06X)", what,
                address);
  ReportFault(text);
}

// A register read is a poll of the input: the layer runs first.
void BeforeRead() {
  Pump();
  NoteNotPolling();
}

uint64_t ProcessorCounter() {
#if defined(__x86_64__)
  return __builtin_ia32_rdtsc();
#elif defined(__aarch64__)
  uint64_t value;
  asm volatile("mrs %0, cntvct_el0" : "=r"(value));
  return value;
#else
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
#endif
}

// A PowerPC time base ticks at a quarter of its bus clock, and the program takes
// four times its rate as the bus clock: a quarter of the counter keeps that true.
uint64_t ProcessorTimeBase() { return ProcessorCounter() / 4; }

std::function<uint64_t()> &TimeBaseSource() {
  static std::function<uint64_t()> source;
  return source;
}

// With --clock fast the system time moves only while the program waits; a time
// base that ran on meanwhile would measure nonsense against it and differ from
// run to run. It follows the machine's time instead, at the rate of a PowerPC
// on a 66.67 MHz bus (16,666,667 Hz: 50 ticks every 3 microseconds).
uint64_t MachineTimeBase() { return static_cast<uint64_t>(WaitedMicros()) * 50 / 3; }

uint64_t TimeBase() {
  auto &source = TimeBaseSource();
  if (source) return source();
  return FastClock() ? MachineTimeBase() : ProcessorTimeBase();
}

}  // namespace

void ResetProbe() { Probe() = ProbeState{}; }

void ProbeSees(const InputEvent &event) {
  ProbeState &probe = Probe();
  switch (event.kind) {
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: {
      bool down = event.kind == InputKind::ButtonDown;
      if (event.button == Button::Left) probe.leftHeld = down;
      if (event.button == Button::Right) probe.rightHeld = down;
      if (event.button == Button::Middle) probe.middleHeld = down;
      break;
    }
    case InputKind::Key:
      if (probe.keyBytes.size() == kKeyQueueDepth) probe.keyBytes.pop_front();
      probe.keyBytes.push_back(KeyboardByte(event.rawKey));
      break;
    case InputKind::Move:
    case InputKind::Wheel:
      break;
  }
}

// Right-Amiga went down before the pick was made; a program that has already
// taken that byte between two lines would otherwise find the pick only after its
// image. While the byte still waits at the front, it serves.
void ProbeSeesShortcut() {
  ProbeState &probe = Probe();
  const uint8_t down = KeyboardByte(kRightAmigaKey);
  if (!probe.keyBytes.empty() && probe.keyBytes.front() == down) return;
  if (probe.keyBytes.size() == kKeyQueueDepth) probe.keyBytes.pop_back();
  probe.keyBytes.push_front(down);
}

void SetTimeBaseSource(std::function<uint64_t()> source) {
  TimeBaseSource() = std::move(source);
}

}  // namespace host

uint8_t ReadReg8(HwReg8 reg) {
  host::BeforeRead();
  host::ProbeState &probe = host::Probe();
  // An empty keyboard register, like an empty port, gives no input: a loop that
  // watches it alone is waiting.
  if (reg.Address != CIAA_SDR || !probe.keyBytes.empty()) host::NoteInputRead();
  switch (reg.Address) {
    case CIAA_PRA:
      return probe.leftHeld ? 0xBF : 0xFF;
    case CIAA_DDRA:
      return probe.dataDirection;
    case CIAA_SDR:
      return probe.keyBytes.empty() ? 0 : probe.keyBytes.front();
    default:
      host::Unknown(reg.Address, "read");
      return 0xFF;
  }
}

void WriteReg8(HwReg8 reg, uint8_t value) {
  host::ProbeState &probe = host::Probe();
  switch (reg.Address) {
    case CIAA_DDRA:
      probe.dataDirection = value;
      break;
    case CIAA_SDR:
      // Writing 0 is the handshake: the byte has been seen, the next may come.
      if (value == 0 && !probe.keyBytes.empty()) probe.keyBytes.pop_front();
      break;
    case CIAA_PRA:
      break;
    default:
      host::Unknown(reg.Address, "write");
  }
}

uint16_t ReadReg16(HwReg16 reg) {
  host::BeforeRead();
  host::NoteInputRead();
  if (reg.Address != CUSTOM_POTGOR) {
    host::Unknown(reg.Address, "read");
    return 0xFFFF;
  }
  const host::ProbeState &probe = host::Probe();
  return static_cast<uint16_t>(0xFFFF & ~(probe.rightHeld ? 0x400 : 0) &
                               ~(probe.middleHeld ? 0x100 : 0));
}

uint32_t ReadTimeBaseUpper() { return static_cast<uint32_t>(host::TimeBase() >> 32); }
uint32_t ReadTimeBaseLower() { return static_cast<uint32_t>(host::TimeBase()); }
